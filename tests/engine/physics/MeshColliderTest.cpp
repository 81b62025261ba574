#include "physics/MeshCollider.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFilter.h"
#include "physics/Physics.h"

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
    // One quad in the x-z plane at height y; UpQuad's two triangles face up.
    static std::vector<Vector3> Quad(float y) { return {{-1, y, -1}, {1, y, -1}, {1, y, 1}, {-1, y, 1}}; }
    static std::vector<int> UpQuad() { return {0, 2, 1, 0, 3, 2}; }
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

TEST_F(MeshColliderTest, RaysMeetFrontFacesOnlyUnlessBackFacesAreAskedFor) {
    auto& floor = SceneObject::Create("Floor").AddComponent<MeshCollider>();
    floor.SetTriangles(Quad(0), UpQuad());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 1, 0.3f), Vector3::Down(), hit));
    EXPECT_EQ(hit.normal, Vector3::Up());
    EXPECT_FALSE(Physics::Raycast(Vector3(0.2f, -1, 0.3f), Vector3::Up(), hit)) << "from below the floor";

    EXPECT_FALSE(Physics::RaysHitBackFaces());
    Physics::SetRaysHitBackFaces(true);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, -1, 0.3f), Vector3::Up(), hit));
    EXPECT_EQ(hit.normal, Vector3::Down());
    EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 1, 0.3f), Vector3::Down(), hit));
    EXPECT_EQ(hit.normal, Vector3::Up());
    ResetEngine();
    EXPECT_FALSE(Physics::RaysHitBackFaces());
}

TEST_F(MeshColliderTest, RayStartingInsideAClosedMeshPassesOutUnlessBackFacesAreAskedFor) {
    SphereModel(Vector3::Zero(), 1.0f);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Right(), hit));
    Physics::SetRaysHitBackFaces(true);
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Right(), hit));
    EXPECT_NEAR(hit.distance, 1.0f, 0.01f);
    EXPECT_GT(Vector3::Dot(hit.normal, Vector3::Left()), 0.999f);
}

TEST_F(MeshColliderTest, MirroringScaleKeepsTheOutsideTheFront) {
    // A scale of -1 turns the winding over; the side the mesh's normals point to stays the front.
    SphereModel(Vector3::Zero(), 1.0f, Vector3(-1, 1, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 0.1f, 0), Vector3::Left(), hit));
    EXPECT_NEAR(hit.point.x, 1.0f, 0.01f);
    EXPECT_GT(Vector3::Dot(hit.normal, Vector3::Right()), 0.99f);
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Right(), hit));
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
    floor.SetTriangles(Quad(0), UpQuad());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 5, 0.3f), Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    floor.SetTriangles(Quad(2), UpQuad());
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
        {"an index outside the vertices", quad, {0, 7, 1, 0, 3, 2}, 1, "outside the 4 given"},
        {"a negative index", quad, {0, -1, 2, 0, 3, 2}, 1, "outside the 4 given"},
        {"indices that do not make a whole triangle", quad, {0, 2, 1, 0, 3, 2, 0, 1}, 2, "whole triangles"},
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

// Rays from above at several slants over a deformed plane, each hit as (point, normal, distance, triangle).
std::vector<RaycastHit> CastGrid() {
    std::vector<RaycastHit> hits;
    for (int i = 0; i < 21; ++i)
        for (int k = 0; k < 21; ++k) {
            const Vector3 origin(-4.8f + 0.48f * i, 3.0f, -4.8f + 0.48f * k);
            const Vector3 direction =
                Vector3(0.3f * static_cast<float>((i % 5) - 2), -1.0f, 0.2f * (k % 3)).Normalized();
            RaycastHit hit;
            if (!Physics::Raycast(origin, direction, hit, 20.0f)) hit.distance = -1.0f;
            hits.push_back(hit);
        }
    return hits;
}

void ExpectSameHits(const std::vector<RaycastHit>& a, const std::vector<RaycastHit>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].distance, b[i].distance) << what << " ray " << i;
        EXPECT_EQ(a[i].point, b[i].point) << what << " ray " << i;
        EXPECT_EQ(a[i].normal, b[i].normal) << what << " ray " << i;
        EXPECT_EQ(a[i].triangleIndex, b[i].triangleIndex) << what << " ray " << i;
    }
}

TEST_F(MeshColliderTest, RaysAfterARefitHitAsAfterARebuild) {
    std::unique_ptr<Mesh> ground = Mesh::CreatePlane(10, 10, 40, 40);
    SceneObject& object = SceneObject::Create("Ground");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(ground.get()));
    MeshCollider& collider = object.AddComponent<MeshCollider>();
    // Each step moves the vertices within `radius` of `centre` by `lift`, then refreshes the collider with the
    // bounds of the change (or without them), casts, rebuilds from the same mesh and casts again.
    struct Step {
        const char* name;
        Vector3 centre;
        float radius;
        float lift;
        bool withBounds;
    };
    const Step steps[] = {
        {"a dent below the flat ground", Vector3(1, 0, 1), 1.5f, -0.4f, true},
        {"a bump out of the fitted range", Vector3(-2, 0, 2), 1.0f, 2.5f, true},
        {"a dent inside the fitted range", Vector3(-2, 0, -2), 1.2f, -0.2f, true},
        {"a change without bounds", Vector3(3, 0, -3), 2.0f, 0.7f, false},
        {"a patch flattened back", Vector3(1, 0, 1), 1.5f, 0.4f, true},
    };
    for (const Step& step : steps) {
        std::vector<Vector3> vertices = ground->Vertices();
        Bounds changed(step.centre, Vector3::Zero());
        for (Vector3& v : vertices) {
            const Vector3 flat(v.x, 0.0f, v.z);
            if ((flat - step.centre).Magnitude() > step.radius) continue;
            changed.Encapsulate(v);
            v.y += step.lift * (1.0f - (flat - step.centre).Magnitude() / step.radius);
            changed.Encapsulate(v);
        }
        ASSERT_TRUE(ground->SetVertices(std::move(vertices)));
        if (step.withBounds)
            collider.RefreshMesh(changed);
        else
            collider.RefreshMesh();
        const std::vector<RaycastHit> refitted = CastGrid();
        collider.SetTriangles(ground->Vertices(), ground->Triangles());
        ExpectSameHits(refitted, CastGrid(), step.name);
        collider.RefreshMesh(); // back to the mesh as the source, built afresh
    }
    // A row of vertices given as a range: the collider refits around the range the mesh recorded.
    std::vector<Vector3> row(ground->Vertices().begin() + 41 * 20, ground->Vertices().begin() + 41 * 21);
    for (Vector3& v : row)
        v.y -= 0.3f;
    ASSERT_TRUE(ground->SetVertexRange(41 * 20, row));
    collider.RefreshMesh();
    const std::vector<RaycastHit> refitted = CastGrid();
    collider.SetTriangles(ground->Vertices(), ground->Triangles());
    ExpectSameHits(refitted, CastGrid(), "a recorded range");
    ResetEngine();
}

// A deformation snaps vertices onto a few points: triangles collapse (and stay in the hierarchy), the rest are
// refitted, and rays hit as after a rebuild.
TEST_F(MeshColliderTest, TrianglesCollapsedByARefitHitAsAfterARebuild) {
    std::unique_ptr<Mesh> ground = Mesh::CreatePlane(10, 10, 40, 40);
    SceneObject& object = SceneObject::Create("Ground");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(ground.get()));
    MeshCollider& collider = object.AddComponent<MeshCollider>();
    const int triangles = collider.TriangleCount();
    // Vertices near each centre go onto one point above it (collapsing the triangles between them).
    const Vector3 points[] = {{1, 0.4f, 1}, {-2, 0.8f, 2}, {3, -0.3f, -3}};
    for (const Vector3& point : points) {
        std::vector<int> indices;
        std::vector<Vector3> moved;
        Bounds changed(point, Vector3::Zero());
        for (int i = 0; i < ground->VertexCount(); ++i) {
            const Vector3 v = ground->Vertices()[static_cast<size_t>(i)];
            if ((Vector3(v.x, 0, v.z) - Vector3(point.x, 0, point.z)).Magnitude() > 0.6f) continue;
            indices.push_back(i);
            moved.push_back(point);
            changed.Encapsulate(v);
        }
        ASSERT_TRUE(ground->SetVertexSubset(indices, moved));
        collider.RefreshMesh(changed);
        EXPECT_EQ(collider.HierarchyCount(), triangles);
        const std::vector<RaycastHit> refitted = CastGrid();
        const int left = collider.TriangleCount();
        collider.SetTriangles(ground->Vertices(), ground->Triangles());
        EXPECT_EQ(collider.TriangleCount(), left);
        // The same points at the same distances; a ray through a snapped point or along an edge meets several
        // triangles at once, and which of them it names depends on the hierarchy's order.
        const std::vector<RaycastHit> rebuilt = CastGrid();
        ASSERT_EQ(refitted.size(), rebuilt.size());
        for (size_t i = 0; i < rebuilt.size(); ++i) {
            EXPECT_EQ(refitted[i].distance, rebuilt[i].distance) << "ray " << i;
            EXPECT_EQ(refitted[i].point, rebuilt[i].point) << "ray " << i;
        }
        collider.RefreshMesh(); // back to the mesh as the source, built afresh
    }
    EXPECT_LT(collider.TriangleCount(), triangles);
    ResetEngine();
}

TEST_F(MeshColliderTest, CollapsedTrianglesAreReportedOncePerCollider) {
    std::unique_ptr<Mesh> ground = Mesh::CreatePlane(4, 4, 4, 4);
    SceneObject& object = SceneObject::Create("Ground");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(ground.get()));
    MeshCollider& collider = object.AddComponent<MeshCollider>();
    LogCapture log;
    for (int round = 1; round <= 3; ++round) {
        // Another corner of the grid collapses onto its neighbour each round.
        std::vector<Vector3> vertices = ground->Vertices();
        for (int i = 0; i < round; ++i)
            vertices[static_cast<size_t>(i)] = vertices[static_cast<size_t>(i) + 1];
        ASSERT_TRUE(ground->SetVertices(std::move(vertices)));
        collider.RefreshMesh();
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "have no area"), 1);
    EXPECT_LT(collider.TriangleCount(), ground->TriangleCount());
    ResetEngine();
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
