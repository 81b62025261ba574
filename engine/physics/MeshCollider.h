#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/TypeRegistry.h"
#include "math/Bounds.h"
#include "math/Vector3.h"
#include "mesh/Mesh.h"
#include "physics/Collider.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace eng {

/// A static collider made of a triangle mesh (local space, scaled by the object's scale), searched through a
/// bounding-volume hierarchy so a ray cast costs about the logarithm of the triangle count. Triangles are
/// two-sided. A mesh collider never becomes part of a body: on an object with a body it stays a static shape that
/// follows the object. Its triangles come from `mesh`, or, when that is not set, from the mesh filter on the same
/// object; the shape is rebuilt when a different mesh takes the place of the one it was built from (changing the
/// vertices of the same mesh leaves the shape as it is; call RefreshMesh for that, with the changed bounds where
/// they are known).
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    /// The mesh to collide with (editor-set as {"asset": "Meshes/x.obj"}); empty means the mesh filter's mesh.
    Ref<Mesh> mesh;

    /// Uses `source` from now on (an empty handle goes back to the mesh filter's mesh).
    void SetMesh(Ref<Mesh> source);
    /// Takes up the current mesh's vertices now. When only positions moved (same vertices, same triangles) and no
    /// triangle's corners turned non-finite or finite again, the hierarchy is refitted instead of built again
    /// (triangles collapsing or opening up included): over the part
    /// the mesh recorded as moved (Mesh::SetVertexRange) when that is the only change since, else over the whole
    /// mesh; otherwise it is rebuilt. Rays hit exactly as after a rebuild either way.
    void RefreshMesh();
    /// As RefreshMesh(), refitting only the part of the hierarchy that overlaps `changed` (local space), which must
    /// hold every moved triangle where it was and where it is now. Falls back to the full refit when the mesh has
    /// grown out of the range the hierarchy was last fitted to.
    void RefreshMesh(const Bounds& changed);
    /// Picks up the mesh when the collider joins the world.
    void OnEnable() override;

    static void Reflect(TypeBuilder<MeshCollider>& type);

    /// Replaces the triangles: `positions` are vertex positions in the object's local space, `indices` three per
    /// triangle. Triangles with an index outside the vertex list or a non-finite corner are dropped with a warning;
    /// triangles without area are kept (rays pass through them; a refit may give them their area back) with one
    /// warning per collider. With no usable triangle the collider stays out of the world until it gets some.
    void SetTriangles(std::vector<Vector3> positions, std::vector<int> indices);

    /// Number of usable triangles: with area and finite corners (a ray can hit them).
    int TriangleCount() const { return _areaTriangles; }
    /// Number of triangles in the hierarchy: every one with finite corners, those without area too.
    int HierarchyCount() const { return static_cast<int>(_indices.size() / 3); }
    /// The number, among the triangles given to SetTriangles, of triangle `usable` of the hierarchy.
    int SourceTriangle(int usable) const;
    /// Whether the triangles are `source`'s as it is now (taken from it, and it has not changed since), so a hit's
    /// triangle index names that mesh's triangle where it stands.
    bool HoldsCurrent(const Mesh& source) const {
        return _fromMesh && _builtFrom.Is(&source) && _syncedVersion == source.Version();
    }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& worldScale) override;
    bool CanJoinBody() const override { return false; }
    void BeforeSync() override;

private:
    void Refresh(const Bounds* changed);
    bool Refit(const Mesh& source, const Bounds* changed, int first, int count);

    std::vector<Vector3> _positions;
    std::vector<int> _indices;
    std::vector<int> _sourceTriangles; // empty when no triangle was dropped
    std::vector<uint8_t> _usable;      // per triangle given: whether it is in the hierarchy
    std::vector<uint8_t> _hasArea;     // per triangle given: whether it is in the hierarchy with area
    int _areaTriangles = 0;
    // The triangles using vertex v are _trianglesOfVertex[_usesOfVertex[v]] up to _usesOfVertex[v + 1].
    std::vector<int> _usesOfVertex;
    std::vector<int> _trianglesOfVertex;
    std::vector<int> _upperNodes; // the hierarchy's nodes above its subtrees, highest first (children first)
    bool _given = false;
    bool _warnedDegenerate = false;
    bool _fromMesh = false; // the triangles are the source mesh's as of _builtLayout
    Ref<Mesh> _builtFrom;
    uint64_t _builtLayout = 0;
    uint64_t _syncedVersion = 0;    // the source mesh's Version() the hierarchy matches      // the source mesh's
                                    // LayoutVersion() the triangles came from
    Vector3 _fittedMin, _fittedMax; // the box the hierarchy's quantisation was last set to
    std::unique_ptr<btTriangleIndexVertexArray> _meshInterface;
    std::unique_ptr<btBvhTriangleMeshShape> _hierarchy;
};

} // namespace eng
