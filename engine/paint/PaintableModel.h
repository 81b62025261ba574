#pragma once

#include <cstdint>
#include <vector>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "math/Matrix4x4.h"
#include "mesh/Mesh.h"
#include "paint/TriangleTree.h"

namespace eng {

template <class T>
class TypeBuilder;

/// Makes the mesh of the MeshFilter on the same object paintable: its triangles, texture coordinates and world
/// pose are what a brush stroke lands on. Keeps a triangle hierarchy of the mesh, built on first use and brought up
/// to date whenever the mesh (or its Version) changes, so a stroke only looks at triangles near it.
class PaintableModel : public Behaviour {
public:
    /// The mesh being painted (the filter's own copy when it has one, else its shared mesh), or null.
    Mesh* GetMesh() const;
    /// The triangle hierarchy of GetMesh() in mesh space, up to date; null when there is no mesh that can be
    /// painted (no mesh, or texture coordinates missing, which is reported once).
    const TriangleTree* Tree();
    /// The same triangles by their texture coordinates (as points (u, v, 0)), to find which triangle covers a
    /// texel; brought up to date by Tree().
    const TriangleTree& TextureTree() const { return _textureTree; }
    /// From mesh space to world space.
    const Matrix4x4& LocalToWorld() const;
    /// The point of the model's surface (its mesh as it rests, in world space) nearest to world `position`, when
    /// one lies within `within` of it; false (nothing written) when none does or the mesh cannot be painted.
    bool NearestSurfacePoint(Vector3 position, float within, Vector3& point);

    static void Reflect(TypeBuilder<PaintableModel>& type);

private:
    TriangleTree _tree;
    TriangleTree _textureTree;
    std::vector<Vector3> _uvPoints;
    std::vector<int> _near; // the triangles a search for the nearest surface point looks at
    Ref<Mesh> _treeMesh;
    uint64_t _treeVersion = 0;
    uint64_t _treeLayout = 0;
    bool _warned = false;
};

} // namespace eng
