#include "physics/MeshCollider.h"
#include "physics/Physics.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFilter.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "core/Log.h"
#include "physics/Physics.h"

namespace eng::physics_test {
namespace {

class MeshColliderTest : public PhysicsTest {
protected:
    static MeshCollider& SphereModel(Vector3 center, float radius, Vector3 scale = Vector3::One()) {
        SceneObject& model = SceneObject::Create("Model");
        model.SetLayer(8);
        model.GetTransform().SetPosition(center);
        model.GetTransform().SetLocalScale(scale);
        SphereMesh mesh = MakeSphereMesh(radius, 64, 128);
        auto& collider = model.AddComponent<MeshCollider>();
        collider.SetTriangles(std::move(mesh.positions), std::move(mesh.indices));
        return collider;
    }
    // One quad in the x-z plane at height y, two triangles, seen from above.
    static std::vector<Vector3> Quad(float y) { return {{-1, y, -1}, {1, y, -1}, {1, y, 1}, {-1, y, 1}}; }
};

TEST_F(MeshColliderTest, RaysTowardTheCentreGetTheRadialNormalAtEveryLatitude) {
    const Vector3 center(1, 2, 3);
    const float radius = 2.0f;
    SphereModel(center, radius);
    // The player casts along its own down direction, which points at the model wherever it drives: on top, on
    // the side, below the equator and upside down at the bottom.
    for (float latitude : {90.0f, 60.0f, 30.0f, 0.0f, -30.0f, -60.0f, -85.0f, -90.0f}) {
        for (float longitude : {0.0f, 100.0f, 230.0f}) {
            SCOPED_TRACE(Format("latitude {0}, longitude {1}", latitude, longitude));
            Vector3 outward =
                Quaternion::Euler(0, longitude, 0) * (Quaternion::Euler(-latitude, 0, 0) * Vector3::Forward());
            Vector3 player = center + outward * (radius + 0.3f);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(player + outward * 0.2f, -outward, hit, 10.0f, LayerMask::FromLayer(8)));
            EXPECT_GT(Vector3::Dot(hit.normal, outward), 0.999f);
            EXPECT_NEAR(hit.distance, 0.5f, 0.01f);
            EXPECT_NEAR(Vector3::Distance(hit.point, center), radius, 0.01f);
            EXPECT_GE(hit.triangleIndex, 0);
        }
    }
}

TEST_F(MeshColliderTest, StraightDownRaysOnTheUpperHalfGetTheRadialNormal) {
    SphereModel(Vector3::Zero(), 1.0f);
    for (Vector3 from : {Vector3(0, 5, 0), Vector3(0.5f, 5, 0.2f), Vector3(-0.3f, 5, -0.8f)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, Vector3::Down(), hit));
        Vector3 radial = hit.point.Normalized();
        EXPECT_GT(Vector3::Dot(hit.normal, radial), 0.999f);
        EXPECT_GT(hit.normal.y, 0.0f);
    }
}

TEST_F(MeshColliderTest, TrianglesAreTwoSidedAndTheNormalFacesTheRay) {
    auto& floor = SceneObject::Create("Floor").AddComponent<MeshCollider>();
    floor.SetTriangles(Quad(0), {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 1, 0.3f), Vector3::Down(), hit));
    EXPECT_EQ(hit.normal, Vector3::Up());
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, -1, 0.3f), Vector3::Up(), hit));
    EXPECT_EQ(hit.normal, Vector3::Down());
    EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
}

TEST_F(MeshColliderTest, RayStartingInsideAClosedMeshMeetsItsInsideFace) {
    SphereModel(Vector3::Zero(), 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Right(), hit));
    EXPECT_NEAR(hit.distance, 1.0f, 0.01f);
    EXPECT_GT(Vector3::Dot(hit.normal, Vector3::Left()), 0.999f);
}

TEST_F(MeshColliderTest, ObjectScaleStretchesTheMeshAndItsNormals) {
    // An ellipsoid with semi-axes 4, 1, 1: its normal at p is along (x / 16, y, z).
    SphereModel(Vector3::Zero(), 1.0f, Vector3(4, 1, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 5, 0), Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, std::sqrt(1.0f - 4.0f / 16.0f), 0.01f);
    Vector3 expected = Vector3(hit.point.x / 16.0f, hit.point.y, hit.point.z).Normalized();
    EXPECT_GT(Vector3::Dot(hit.normal, expected), 0.999f);
}

TEST_F(MeshColliderTest, NewTrianglesReplaceTheOldSurface) {
    auto& floor = SceneObject::Create("Floor").AddComponent<MeshCollider>();
    floor.SetTriangles(Quad(0), {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 5, 0.3f), Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    floor.SetTriangles(Quad(2), {0, 1, 2, 0, 2, 3});
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 5, 0.3f), Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-5f);
    EXPECT_EQ(floor.TriangleCount(), 2);
}

TEST_F(MeshColliderTest, BadTrianglesAreLeftOutWithAWarningNamingTheObject) {
    struct Case {
        const char* name;
        std::vector<Vector3> positions;
        std::vector<int> indices;
        int usable;
        const char* warning;
    };
    const std::vector<Vector3> quad = Quad(0);
    const Case cases[] = {
        {"no triangles at all", {}, {}, 0, "no usable triangles"},
        {"every triangle without area", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2, 2, 1, 0}, 0, "no area"},
        {"an index outside the vertices", quad, {0, 1, 7, 0, 2, 3}, 1, "outside the 4 given"},
        {"a negative index", quad, {0, -1, 2, 0, 2, 3}, 1, "outside the 4 given"},
        {"indices that do not make a whole triangle", quad, {0, 1, 2, 0, 2, 3, 0, 1}, 2, "whole triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        LogCapture log;
        SceneObject& parent = SceneObject::Create("Level");
        auto& mesh = SceneObject::Create("Floor", &parent.GetTransform()).AddComponent<MeshCollider>();
        mesh.SetTriangles(c.positions, c.indices);
        EXPECT_EQ(mesh.TriangleCount(), c.usable);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "'Level/Floor'"), log.Count(LogLevel::Warning));
        RaycastHit hit;
        bool found = Physics::Raycast(Vector3(-0.5f, 1, 0.5f), Vector3::Down(), hit);
        EXPECT_EQ(found, c.usable > 0);
        EXPECT_EQ(mesh.IsInWorld(), c.usable > 0);
        // Hits name the triangle as it was given, not as it was kept.
        if (found) {
            EXPECT_EQ(hit.triangleIndex, 1);
        }
        Steps(2);
    }
}

TEST_F(MeshColliderTest, MeshWithoutTrianglesYetWaitsQuietly) {
    LogCapture log;
    auto& mesh = SceneObject::Create("Floor").AddComponent<MeshCollider>();
    EXPECT_FALSE(mesh.IsInWorld());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

} // namespace
} // namespace eng::physics_test

namespace eng::physics_test {
namespace {

TEST_F(MeshColliderTest, TakesTheMeshFilterMeshAndRebuildsWhenTheMeshIsReplaced) {
    std::unique_ptr<Mesh> small = Mesh::CreateSphere(1.0f, 24, 16);
    std::unique_ptr<Mesh> large = Mesh::CreateSphere(2.0f, 24, 16);
    SceneObject& ball = SceneObject::Create("Ball");
    MeshFilter& filter = ball.AddComponent<MeshFilter>();
    filter.SetSharedMesh(Ref<Mesh>(small.get()));
    MeshCollider& collider = ball.AddComponent<MeshCollider>();
    EXPECT_EQ(collider.TriangleCount(), small->TriangleCount());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 1.0f, 0.01f);

    // Moving vertices of the same mesh keeps the built shape; a different mesh replaces it.
    filter.SetSharedMesh(Ref<Mesh>(large.get()));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 2.0f, 0.01f);

    // An explicit mesh wins over the filter's.
    collider.SetMesh(Ref<Mesh>(small.get()));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 1.0f, 0.01f);
    ResetEngine(); // the meshes go before the engine's next test
}

} // namespace
} // namespace eng::physics_test
