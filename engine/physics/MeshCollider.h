#pragma once

#include <memory>
#include <vector>

#include "math/Vector3.h"
#include "physics/Collider.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace eng {

/// A static collider made of a triangle mesh (local space, scaled by the object's scale), searched through a
/// bounding-volume hierarchy so a ray cast costs about the logarithm of the triangle count. Triangles are
/// two-sided. A mesh collider never becomes part of a body: on an object with a body it stays a static shape that
/// follows the object.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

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

private:
    std::vector<Vector3> _positions;
    std::vector<int> _indices;
    std::vector<int> _sourceTriangles; // empty when no triangle was dropped
    bool _given = false;
    std::unique_ptr<btTriangleIndexVertexArray> _meshInterface;
    std::unique_ptr<btBvhTriangleMeshShape> _hierarchy;
};

} // namespace eng
