#pragma once

#include <utility>

#include "core/SceneObject.h"
#include "mesh/Mesh.h"
#include "physics/MeshCollider.h"

namespace eng::testing {

/// The layer the game's walkable surfaces sit on in these tests.
inline constexpr int WalkableLayer = 8;

/// A closed sphere of mesh triangles on the walkable layer (fine enough that its normals are nearly radial).
inline SceneObject& WalkableSphere(Vector3 center, float radius, int layer = WalkableLayer) {
    SceneObject& sphere = SceneObject::Create("Sphere");
    sphere.SetLayer(layer);
    sphere.GetTransform().SetPosition(center);
    auto mesh = Mesh::CreateSphere(radius, 96, 64);
    sphere.AddComponent<MeshCollider>().SetTriangles(mesh->Vertices(), mesh->Triangles());
    return sphere;
}

/// A flat square of mesh triangles facing up at height `y`, on the walkable layer.
inline SceneObject& WalkablePlane(float y, float size, int layer = WalkableLayer) {
    SceneObject& plane = SceneObject::Create("Plane");
    plane.SetLayer(layer);
    plane.GetTransform().SetPosition(Vector3(0, y, 0));
    auto mesh = Mesh::CreatePlane(size, size, 4, 4);
    plane.AddComponent<MeshCollider>().SetTriangles(mesh->Vertices(), mesh->Triangles());
    return plane;
}

} // namespace eng::testing
