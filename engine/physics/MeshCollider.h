#pragma once

#include <memory>
#include <vector>

#include "data/TypeRegistry.h"
#include "math/Vector3.h"
#include "physics/Collider.h"
#include "mesh/Mesh.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace eng {

/// A static collider made of a triangle mesh (local space, scaled by the object's scale), searched through a
/// bounding-volume hierarchy so a ray cast costs about the logarithm of the triangle count. Triangles are
/// two-sided. A mesh collider never becomes part of a body: on an object with a body it stays a static shape that
/// follows the object. Its triangles come from `mesh`, or, when that is not set, from the mesh filter on the same
/// object; the shape is rebuilt when a different mesh takes the place of the one it was built from (changing the
/// vertices of the same mesh leaves the shape as it is; call RefreshMesh for that).
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    /// The mesh to collide with (editor-set as {"asset": "Meshes/x.obj"}); empty means the mesh filter's mesh.
    Ref<Mesh> mesh;

    /// Uses `source` from now on (an empty handle goes back to the mesh filter's mesh).
    void SetMesh(Ref<Mesh> source);
    /// Rebuilds the shape from the current mesh's vertices now.
    void RefreshMesh();
    /// Picks up the mesh when the collider joins the world.
    void OnEnable() override;

    static void Reflect(TypeBuilder<MeshCollider>& type);

    /// Replaces the triangles: `positions` are vertex positions in the object's local space, `indices` three per
    /// triangle. Triangles with an index outside the vertex list, a non-finite corner or no area are dropped
    /// with a warning; with none left the collider stays out of the world until it gets usable triangles.
    void SetTriangles(std::vector<Vector3> positions, std::vector<int> indices);

    /// Number of usable triangles.
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    /// The number, among the triangles given to SetTriangles, of usable triangle `usable`.
    int SourceTriangle(int usable) const;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& worldScale) override;
    bool CanJoinBody() const override { return false; }
    void BeforeSync() override;

private:
    std::vector<Vector3> _positions;
    std::vector<int> _indices;
    std::vector<int> _sourceTriangles; // empty when no triangle was dropped
    bool _given = false;
    Ref<Mesh> _builtFrom;
    std::unique_ptr<btTriangleIndexVertexArray> _meshInterface;
    std::unique_ptr<btBvhTriangleMeshShape> _hierarchy;
};

} // namespace eng
