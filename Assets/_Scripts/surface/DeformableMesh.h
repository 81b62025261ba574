#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "math/Matrix4x4.h"
#include "math/Vector3.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFilter.h"
#include "physics/MeshCollider.h"
#include "surface/TargetTree.h"
#include "surface/VertexGrid.h"

namespace SurfaceDeformation {

/// The level's deformable surface mesh: a working copy of the mesh's vertex positions with one moved flag per
/// vertex. Deformers push every vertex they pass over onto the nearest target, once; a moved vertex never moves
/// again, so the share of moved vertices only grows.
class DeformableMesh : public eng::Behaviour {
public:
    /// Whether a mesh collider on the same object follows the surface: refreshed (refitted around what moved) after
    /// every step that moves vertices, so the character walks on what is shown. On unless a level says otherwise;
    /// off, the collider keeps the surface it was built from.
    bool refreshCollider = true;

    /// One flag per vertex, same order as the mesh's vertices: true once the vertex has been moved.
    std::span<const bool> DeformedVerts() const { return {_deformedVerts.get(), _verts.size()}; }
    /// Number of vertices (fixed at creation).
    int VertCount() const { return static_cast<int>(_verts.size()); }
    /// Number of true flags in DeformedVerts, kept as vertices move.
    int DeformedCount() const { return _deformedCount; }
    /// The working copy of the vertex positions, in the mesh object's local space.
    const std::vector<eng::Vector3>& Verts() const { return _verts; }
    /// The mesh that is written (the filter's own copy), or null without a mesh filter.
    eng::Mesh* Mesh() const { return _mesh.Get(); }
    /// The vertex positions before anything moved (local space, same order as Verts).
    const std::vector<eng::Vector3>& RestingVerts() const { return _rest; }

    /// The point of the surface before anything moved (world space) under `worldPoint`, a point of the surface as
    /// it is shown now: the point at rest nearest to it (the resting vertex nearest to it, with the offset along
    /// that vertex's resting tangent plane). `worldPoint` itself while nothing has moved, or while the character
    /// walks on the resting surface (no mesh collider on the object follows the mesh: refreshCollider off).
    eng::Vector3 RestingPointUnder(eng::Vector3 worldPoint);
    /// Takes the mesh filter's own mesh and copies its positions; all flags false. Without a mesh filter the mesh
    /// has no vertices and a warning names the object.
    void OnCreate() override;

    /// Moves every not-yet-moved vertex strictly within `radius` (world units; the object's world scale is taken
    /// as its root mean square) of `positionToDeform` onto the nearest of `targetPositions` (world space; the
    /// first of equally near ones), flags it, and writes the moved positions to the mesh (and, with
    /// refreshCollider, to the mesh collider on the same object). With no targets the vertices are flagged where
    /// they are.
    void DeformThePlane(eng::Vector3 positionToDeform, std::span<const eng::Vector3> targetPositions, float radius);
    /// As above, for a caller that keeps its targets: the same nonzero `targetsKey` promises the same targets as
    /// the last call with it, so they are not compared again (a deformer's step then costs only what it moves).
    void DeformThePlane(eng::Vector3 positionToDeform, std::span<const eng::Vector3> targetPositions, float radius,
                        uint64_t targetsKey);
    /// A key no other caller has, for DeformThePlane's `targetsKey`.
    static uint64_t NewTargetsKey();

    static void Reflect(eng::TypeBuilder<DeformableMesh>& type);

private:
    void PrepareTargets(std::span<const eng::Vector3> targetPositions, uint64_t targetsKey);
    void Deform(eng::Vector3 positionToDeform, std::span<const eng::Vector3> targetPositions, float radius,
                uint64_t targetsKey);
    void WriteMoved(eng::Vector3 movedLo, eng::Vector3 movedHi);
    // The mesh collider on the same object, looked up again when it is gone.
    eng::MeshCollider* Collider();
    // The grid's cell size for a first sphere of local radius r, from how densely the vertices lie.
    float CellSize(float r) const;

    eng::Ref<eng::MeshFilter> _meshFilter;
    eng::Ref<eng::Mesh> _mesh;
    eng::Ref<eng::MeshCollider> _collider; // on the same object, refreshed after every step that moves vertices
    std::vector<eng::Vector3> _verts;
    std::vector<eng::Vector3> _rest;        // the positions at creation
    std::vector<eng::Vector3> _restNormals; // the normals at creation (empty for a mesh without normals)
    VertexGrid _restGrid;                   // over _rest, every vertex kept in play
    float _cellSize = 1.0f;                 // of both grids
    float _maxLift = 0.0f;                  // the farthest any vertex has moved from its resting position
    std::unique_ptr<bool[]> _deformedVerts;
    int _deformedCount = 0;

    // Unmoved vertices keep their creation positions, so one grid over those, built at the first call, finds the
    // vertices a sphere can reach.
    VertexGrid _grid;
    // The targets in local space and their tree, redone only when the world targets or the object's pose change.
    std::vector<eng::Vector3> _worldTargets;
    std::vector<eng::Vector3> _localTargets;
    // The vertices one step moved and where they went, handed to the mesh together; kept to reuse their storage.
    std::vector<int> _movedIndices;
    std::vector<eng::Vector3> _movedPositions;
    uint64_t _targetsPose = 0;
    uint64_t _targetsKey = 0; // the caller's key for _worldTargets, 0 when compared by value
    bool _targetsValid = false;
    // The object's world-to-local matrix and the length of its world scale, as of _targetsPose.
    eng::Matrix4x4 _worldToLocal;
    float _scaleMagnitude = 1.0f;
    TargetTree _targetTree;
};

} // namespace SurfaceDeformation
