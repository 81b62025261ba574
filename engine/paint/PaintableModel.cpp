#include "paint/PaintableModel.h"

#include <cmath>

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

namespace {

// The point of triangle (a, b, c) nearest to p, region by region (corners, edges, inside).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

} // namespace

bool PaintableModel::NearestSurfacePoint(Vector3 position, float within, Vector3& point) {
    const TriangleTree* tree = Tree();
    if (!tree || !(within >= 0.0f) || !std::isfinite(within) || !std::isfinite(position.x) ||
        !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    const Mesh& mesh = *GetMesh();
    const Matrix4x4& toWorld = LocalToWorld();
    // The world sphere seen from mesh space is an ellipsoid; its box has half-size `within` times the length of
    // each row of the inverse matrix.
    const Matrix4x4 toLocal = toWorld.Inverse();
    const Vector3 centre = toLocal.MultiplyPoint3x4(position);
    Vector3 extents;
    for (int i = 0; i < 3; ++i)
        extents[i] = within * std::sqrt(toLocal(i, 0) * toLocal(i, 0) + toLocal(i, 1) * toLocal(i, 1) +
                                        toLocal(i, 2) * toLocal(i, 2));
    _near.clear();
    tree->Query(centre - extents, centre + extents, _near);
    const auto& vertices = mesh.Vertices();
    const auto& triangles = mesh.Triangles();
    float best = within * within;
    bool found = false;
    for (const int t : _near) {
        const auto corner = [&](int k) {
            return toWorld.MultiplyPoint3x4(vertices[static_cast<size_t>(triangles[static_cast<size_t>(3 * t + k)])]);
        };
        const Vector3 q = ClosestOnTriangle(position, corner(0), corner(1), corner(2));
        const float d2 = (q - position).SqrMagnitude();
        if (d2 <= best) {
            best = d2;
            point = q;
            found = true;
        }
    }
    return found;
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
