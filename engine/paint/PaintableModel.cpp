#include "paint/PaintableModel.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "mesh/MeshFilter.h"

namespace eng {

void PaintableModel::Reflect(TypeBuilder<PaintableModel>&) {}

Mesh* PaintableModel::GetMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->GetMeshIfAny() : nullptr;
}

const Matrix4x4& PaintableModel::LocalToWorld() const {
    return GetTransform().LocalToWorldMatrix();
}

const TriangleTree* PaintableModel::Tree() {
    Mesh* mesh = GetMesh();
    if (!mesh || mesh->UVs().size() != mesh->Vertices().size() || mesh->TriangleCount() == 0) {
        if (!_warned) {
            _warned = true;
            if (!GetComponent<MeshFilter>())
                Log::Warning(Format("{0}: the paintable model has no MeshFilter to paint", GetSceneObject().Path()));
            else if (!mesh)
                Log::Warning(Format("{0}: the paintable model's MeshFilter has no mesh", GetSceneObject().Path()));
            else if (mesh->TriangleCount() > 0)
                Log::Warning(Format("{0}: the mesh '{1}' has no texture coordinates, so it cannot be painted",
                                    GetSceneObject().Path(), mesh->AssetPath()));
        }
        _tree.Clear();
        _textureTree.Clear();
        _treeMesh.Reset();
        return nullptr;
    }
    const bool rebuild = !_treeMesh.Is(mesh) || _tree.TriangleCount() != mesh->TriangleCount();
    if (rebuild || _treeLayout != mesh->LayoutVersion()) {
        _uvPoints.resize(mesh->UVs().size());
        for (size_t i = 0; i < _uvPoints.size(); ++i)
            _uvPoints[i] = Vector3(mesh->UVs()[i].x, mesh->UVs()[i].y, 0.0f);
        if (rebuild) {
            _tree.Build(mesh->Vertices(), mesh->Triangles());
            _textureTree.Build(_uvPoints, mesh->Triangles());
        } else {
            // Triangles were swapped for as many others (or uvs changed): the boxes are recomputed over the same
            // shape, which keeps every query exact and costs one pass instead of a rebuild.
            _tree.Refit(mesh->Vertices(), mesh->Triangles());
            _textureTree.Refit(_uvPoints, mesh->Triangles());
        }
    } else if (_treeVersion != mesh->Version()) {
        // Only positions moved: the texture coordinates and their tree stay, and where the mesh knows the part
        // that moved, only the nodes around it are fitted again.
        const Mesh::PositionChange& change = mesh->LastPositionChange();
        if (change.since == _treeVersion)
            _tree.Refit(mesh->Vertices(), mesh->Triangles(), change.min, change.max);
        else
            _tree.Refit(mesh->Vertices(), mesh->Triangles());
    }
    _treeMesh = mesh;
    _treeVersion = mesh->Version();
    _treeLayout = mesh->LayoutVersion();
    _warned = false;
    return &_tree;
}

} // namespace eng
