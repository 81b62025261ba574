#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "managers/Level.h"
#include "math/Quaternion.h"
#include "mesh/MeshFilter.h"
#include "physics/MeshCollider.h"
#include "physics/Physics.h"
#include "physics/RaycastHit.h"
#include "render/DebugDraw.h"
#include "support/GameFixture.h"
#include "support/SurfaceReference.h"
#include "surface/DeformableMesh.h"
#include "surface/Deformer.h"
#include "surface/DeformerProgressHandler.h"
#include "surface/PlayerSurfaceDeformer.h"

using namespace eng;
namespace reference = eng::testing::reference;
using SurfaceDeformation::DeformableMesh;
using SurfaceDeformation::Deformer;
using SurfaceDeformation::DeformerProgressHandler;

namespace {

class DeformationTest : public eng::testing::GameTest {
protected:
    // An object with a mesh of `verts` (no triangles needed) and a deformable mesh on it.
    DeformableMesh& MakeMesh(const std::vector<Vector3>& verts, const std::string& name = "Surface") {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetVertices(verts);
        SceneObject& object = SceneObject::Create(name);
        object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*mesh));
        meshes.push_back(std::move(mesh));
        return object.AddComponent<DeformableMesh>();
    }
    // The local radius the mesh works with for a world radius, as the deformation computes it.
    static float LocalRadius(const DeformableMesh& mesh, float radius) {
        return radius / mesh.GetTransform().LossyScale().Magnitude() * 1.7320508f;
    }
    static int Flagged(const DeformableMesh& mesh) {
        int n = 0;
        for (bool flag : mesh.DeformedVerts())
            n += flag;
        return n;
    }

    std::vector<std::unique_ptr<Mesh>> meshes;
};

TEST_F(DeformationTest, StartsWithTheMeshPositionsAndNoFlagsAndWritesItsOwnMeshCopy) {
    DeformableMesh& mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(mesh.VertCount(), 3);
    EXPECT_EQ(mesh.DeformedCount(), 0);
    EXPECT_EQ(Flagged(mesh), 0);
    ASSERT_NE(mesh.Mesh(), nullptr);
    EXPECT_NE(mesh.Mesh(), meshes[0].get()) << "the filter's own copy, not the shared asset";
    mesh.DeformThePlane({0, 0, 0}, std::vector<Vector3>{{0, 5, 0}}, 0.5f);
    EXPECT_EQ(mesh.Mesh()->Vertices()[0], Vector3(0, 5, 0));
    EXPECT_EQ(meshes[0]->Vertices()[0], Vector3(0, 0, 0)) << "the shared mesh is never written";
}

TEST_F(DeformationTest, AVertexExactlyAtTheRadiusStaysAndOneJustInsideMoves) {
    DeformableMesh& probe = MakeMesh({{0, 0, 0}});
    const float r = LocalRadius(probe, 1.0f);
    DeformableMesh& mesh = MakeMesh({{r, 0, 0}, {std::nextafter(r, 0.0f), 0, 0}, {0, -r, 0}});
    mesh.DeformThePlane({0, 0, 0}, std::vector<Vector3>{{0, 9, 0}}, 1.0f);
    EXPECT_FALSE(mesh.DeformedVerts()[0]);
    EXPECT_EQ(mesh.Verts()[0], Vector3(r, 0, 0));
    EXPECT_TRUE(mesh.DeformedVerts()[1]);
    EXPECT_EQ(mesh.Verts()[1], Vector3(0, 9, 0));
    EXPECT_FALSE(mesh.DeformedVerts()[2]);
}

TEST_F(DeformationTest, AMovedVertexNeverMovesAgain) {
    DeformableMesh& mesh = MakeMesh({{0, 0, 0}, {3, 0, 0}});
    mesh.DeformThePlane({0, 0, 0}, std::vector<Vector3>{{0, 2, 0}}, 1.0f);
    ASSERT_EQ(mesh.Verts()[0], Vector3(0, 2, 0));
    const uint64_t version = mesh.Mesh()->Version();
    // Over its new place and its old one, with a nearer target: it stays where it was put.
    mesh.DeformThePlane({0, 2, 0}, std::vector<Vector3>{{0, 2.1f, 0}}, 1.0f);
    mesh.DeformThePlane({0, 0, 0}, std::vector<Vector3>{{0, 0.1f, 0}}, 1.0f);
    EXPECT_EQ(mesh.Verts()[0], Vector3(0, 2, 0));
    EXPECT_EQ(mesh.DeformedCount(), 1);
    EXPECT_EQ(mesh.Mesh()->Version(), version) << "no vertex moved, the mesh is not touched";
}

TEST_F(DeformationTest, UniformScaleTwoWithRadiusOneReachesHalfALocalUnit) {
    DeformableMesh& mesh = MakeMesh({{0.49f, 0, 0}, {0.51f, 0, 0}, {0, 0, -0.49f}});
    mesh.GetTransform().SetLocalScale({2, 2, 2});
    mesh.DeformThePlane({0, 0, 0}, std::vector<Vector3>{{0, 4, 0}}, 1.0f);
    EXPECT_TRUE(mesh.DeformedVerts()[0]);
    EXPECT_FALSE(mesh.DeformedVerts()[1]);
    EXPECT_TRUE(mesh.DeformedVerts()[2]);
    EXPECT_EQ(mesh.Verts()[0], Vector3(0, 2, 0)) << "the target in the mesh's local space";
}

TEST_F(DeformationTest, NonUniformScaleDividesByTheRootMeanSquareAndTargetsGoIntoLocalSpace) {
    DeformableMesh& mesh = MakeMesh({{0, 0, 0}});
    mesh.GetTransform().SetLocalScale({1, 2, 4});
    mesh.GetTransform().SetPosition({10, 0, 0});
    mesh.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    const float r = 3.0f / std::sqrt(21.0f) * 1.7320508f; // radius 3, |s| = sqrt(1 + 4 + 16)
    DeformableMesh& edges = MakeMesh({{r * 0.999f, 0, 0}, {0, r * 1.001f, 0}, {0, 0, -r * 0.999f}}, "Edges");
    edges.GetTransform().SetLocalScale({1, 2, 4});
    edges.GetTransform().SetPosition({10, 0, 0});
    edges.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    const Vector3 target(10, 5, 3);
    edges.DeformThePlane({10, 0, 0}, std::vector<Vector3>{target}, 3.0f);
    EXPECT_TRUE(edges.DeformedVerts()[0]);
    EXPECT_FALSE(edges.DeformedVerts()[1]);
    EXPECT_TRUE(edges.DeformedVerts()[2]);
    const Vector3 world = edges.GetTransform().TransformPoint(edges.Verts()[0]);
    EXPECT_LT((world - target).Magnitude(), 1e-4f) << world;
    (void)mesh;
}

TEST_F(DeformationTest, TheFirstOfEquallyNearTargetsWinsAmongFewAndAmongMany) {
    for (int count : {2, 40}) {
        // Targets on a ring round the vertex, all at the same distance (exactly, on the axes).
        std::vector<Vector3> targets;
        for (int i = 0; i < count; ++i)
            targets.push_back(i % 4 == 0 ? Vector3(0, 2, 0) : (i % 4 == 1 ? Vector3(0, -2, 0) : Vector3(2, 0, 0)));
        targets.push_back(Vector3(0, 0, 30));
        std::swap(targets[0], targets[count - 1]);
        DeformableMesh& mesh = MakeMesh({{0, 0, 0}}, "Mesh" + std::to_string(count));
        mesh.DeformThePlane({0, 0, 0}, targets, 1.0f);
        EXPECT_EQ(mesh.Verts()[0], targets[0]) << count << " targets";
    }
}

TEST_F(DeformationTest, NoTargetsFlagsTheVerticesInPlaceAndStillWritesTheMesh) {
    DeformableMesh& mesh = MakeMesh({{0, 0, 0}, {0.2f, 0, 0}, {5, 0, 0}});
    const uint64_t version = mesh.Mesh()->Version();
    mesh.DeformThePlane({0, 0, 0}, {}, 1.0f);
    EXPECT_EQ(mesh.DeformedCount(), 2);
    EXPECT_EQ(mesh.Verts()[1], Vector3(0.2f, 0, 0));
    EXPECT_GT(mesh.Mesh()->Version(), version);
}

TEST_F(DeformationTest, WithoutAMeshFilterItWarnsOnceNamingTheObjectAndNothingBreaks) {
    LogCapture log;
    SceneObject& object = SceneObject::Create("Bare");
    DeformableMesh& mesh = object.AddComponent<DeformableMesh>();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Bare"), 1);
    EXPECT_EQ(mesh.VertCount(), 0);
    mesh.DeformThePlane({0, 0, 0}, std::vector<Vector3>{{1, 1, 1}}, 5.0f);
    DeformerProgressHandler& progress = SceneObject::Create("Progress").AddComponent<DeformerProgressHandler>();
    progress.deformableMesh = Ref<DeformableMesh>(mesh);
    EXPECT_EQ(progress.CheckProgress(), 0.0f) << "no vertices, no division by zero";
}

TEST_F(DeformationTest, DeformerPushesEachStepWhileOnAndWithALiveMesh) {
    DeformableMesh& mesh = MakeMesh({{0, 0, 0}, {4, 0, 0}});
    SceneObject& point = SceneObject::Create("Point");
    point.GetTransform().SetPosition({0, 3, 0});
    Deformer& deformer = SceneObject::Create("Deformer").AddComponent<Deformer>();
    EXPECT_EQ(deformer.radius, 1.0f);
    EXPECT_TRUE(deformer.IsDeformEnabled());
    deformer.OnFixedUpdate(); // no mesh: nothing
    deformer.SetTarget(&mesh, {Ref<Transform>(point.GetTransform())});
    point.GetTransform().SetPosition({0, 7, 0}); // a snapshot: the target stays
    deformer.EnableDeform(false);
    deformer.OnFixedUpdate();
    EXPECT_EQ(mesh.DeformedCount(), 0);
    deformer.EnableDeform(true);
    deformer.OnFixedUpdate();
    EXPECT_EQ(mesh.Verts()[0], Vector3(0, 3, 0));
    EXPECT_EQ(mesh.DeformedCount(), 1);

    eng::Destroy(mesh.GetSceneObject());
    Frames(1);
    deformer.GetTransform().SetPosition({4, 0, 0});
    deformer.OnFixedUpdate(); // the mesh is gone: nothing, no crash
}

TEST_F(DeformationTest, DeformerDrawsItsReachAsABlueWireSphereWhileTheOverlayIsOn) {
    Deformer& deformer = SceneObject::Create("Deformer").AddComponent<Deformer>();
    deformer.GetTransform().SetPosition({1, 2, 3});
    deformer.radius = 0.5f;
    DebugDraw::SetEnabled(true);
    DebugDraw::CollectGizmos();
    ASSERT_FALSE(DebugDraw::Pending().empty());
    for (const DebugLine& line : DebugDraw::Pending()) {
        EXPECT_EQ(line.color, Color(0, 0, 1, 1));
        EXPECT_NEAR((line.from - Vector3(1, 2, 3)).Magnitude(), 0.5f, 1e-4f);
    }
    DebugDraw::Reset();
}

TEST_F(DeformationTest, ADeformerWithAMeshButNoReferencePositionsMovesNothingAndWarnsOnce) {
    LogCapture log;
    DeformableMesh& mesh = MakeMesh({{0, 0, 0}});
    Deformer& deformer = SceneObject::Create("Lonely deformer").AddComponent<Deformer>();
    deformer.SetTarget(&mesh, {});
    deformer.OnFixedUpdate();
    deformer.OnFixedUpdate();
    EXPECT_EQ(mesh.DeformedCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Lonely deformer"), 1);
}

TEST_F(DeformationTest, PlayerPartAimsEveryDeformerAtTheLevelAndSwitchesItOn) {
    DeformableMesh& mesh = MakeMesh({{0, 0, 0}});
    SceneObject& levelObject = SceneObject::Create("Level");
    Level& level = levelObject.AddComponent<Level>();
    SceneObject& point = SceneObject::Create("Point");
    point.GetTransform().SetPosition({1, 2, 3});
    level.deformableMesh = Ref<DeformableMesh>(mesh);
    level.referencePoints = {Ref<Transform>(point.GetTransform())};
    SceneObject& player = SceneObject::Create("Player");
    Deformer& a = player.AddComponent<Deformer>();
    Deformer& b = SceneObject::Create("Second").AddComponent<Deformer>();
    a.EnableDeform(false);
    b.EnableDeform(false);
    auto& part = player.AddComponent<Kestrum::PlayerSurfaceDeformer>();
    part.deformers = {Ref<Deformer>(a), Ref<Deformer>(b)};
    part.Init(level);
    for (Deformer* d : {&a, &b}) {
        EXPECT_TRUE(d->IsDeformEnabled());
        EXPECT_EQ(d->meshToDeform.Get(), &mesh);
        ASSERT_EQ(d->ReferencePositions().size(), 1u);
        EXPECT_EQ(d->ReferencePositions()[0], Vector3(1, 2, 3));
    }
}

TEST_F(DeformationTest, ProgressIsTheMovedShareOverBothTargetsWithPaintStartedOnlyWhileItGrows) {
    std::vector<Vector3> verts;
    for (int i = 0; i < 200; ++i)
        verts.push_back(Vector3(static_cast<float>(i), 0, 0));
    DeformableMesh& mesh = MakeMesh(verts);
    DeformerProgressHandler& progress = SceneObject::Create("Progress").AddComponent<DeformerProgressHandler>();
    progress.deformableMesh = Ref<DeformableMesh>(mesh);
    EXPECT_FLOAT_EQ(progress.hardTarget, 0.65f);
    EXPECT_FLOAT_EQ(progress.softTarget, 0.8f);
    std::vector<std::string> events;
    progress.OnPaintStarted.Subscribe([&] { events.push_back("started"); });
    progress.OnPaintEnded.Subscribe([&] { events.push_back("ended"); });
    progress.OnProgressChanged.Subscribe([&](float p) { events.push_back(std::to_string(p)); });

    progress.OnFixedUpdate();
    // Vertices 0..99 move: a sphere of radius 50 round x = 49.5 reaches -0.5 < x < 99.5.
    mesh.DeformThePlane({49.5f, 0, 0}, std::vector<Vector3>{{0, 1, 0}}, 50.0f);
    ASSERT_EQ(mesh.DeformedCount(), 100);
    progress.OnFixedUpdate();
    progress.OnFixedUpdate();
    progress.OnFixedUpdate();
    mesh.DeformThePlane({101, 0, 0}, std::vector<Vector3>{{0, 1, 0}}, 1.6f);
    ASSERT_EQ(mesh.DeformedCount(), 103);
    progress.OnFixedUpdate();
    EXPECT_EQ(events,
              (std::vector<std::string>{"ended", std::to_string(0.0f), "started", std::to_string(0.5f / 0.52f), "ended",
                                        std::to_string(0.5f / 0.52f), "ended", std::to_string(0.5f / 0.52f), "started",
                                        std::to_string(0.515f / (0.65f * 0.8f))}));
}

// The fast deformation against the plain scan on random meshes, transforms and paths: identical flags,
// positions, mesh contents, counts and events at every step. Coordinates sit on a coarse lattice, so vertices
// share positions, lie exactly on sphere edges and have equally near targets.
TEST_F(DeformationTest, MatchesThePlainScanOnRandomMeshesAndPaths) {
    std::mt19937 rng(12345);
    auto lattice = [&](int extent) {
        std::uniform_int_distribution<int> d(-extent, extent);
        return Vector3(d(rng) * 0.25f, d(rng) * 0.25f, d(rng) * 0.25f);
    };
    for (int round = 0; round < 12; ++round) {
        const int vertexCount = 500 + round * 250;
        std::vector<Vector3> verts(vertexCount);
        for (Vector3& v : verts)
            v = lattice(12);
        DeformableMesh& fast = MakeMesh(verts, "Fast" + std::to_string(round));
        Transform& transform = fast.GetTransform();
        if (round % 3 == 1) transform.SetLocalScale({1.5f, 0.5f, 2.0f});
        if (round % 3 == 2) {
            transform.SetLocalScale({2, 2, 2});
            transform.SetRotation(Quaternion::Euler(30, 45, 10));
            transform.SetPosition({1, -2, 0.5f});
        }
        reference::Deformation plain(verts);
        Mesh plainMesh;
        plainMesh.SetVertices(verts);
        DeformerProgressHandler& progress =
            SceneObject::Create("Progress" + std::to_string(round)).AddComponent<DeformerProgressHandler>();
        progress.deformableMesh = Ref<DeformableMesh>(fast);
        std::vector<int> fastEvents, plainEvents;
        progress.OnPaintStarted.Subscribe([&] { fastEvents.push_back(1); });
        progress.OnPaintEnded.Subscribe([&] { fastEvents.push_back(0); });
        float plainPrev = 0.0f;

        const int targetCount = round % 4 == 0 ? 0 : (round % 4 == 1 ? 3 : (round % 4 == 2 ? 40 : 200));
        std::vector<Vector3> targets(targetCount);
        for (Vector3& t : targets)
            t = lattice(16);
        if (targetCount > 4) targets[targetCount - 1] = targets[1]; // a duplicate, later in order
        Vector3 at = lattice(8);
        const float radius = round % 2 ? 1.0f : 0.75f;
        // Odd rounds pass the targets with a key, as a deformer does; the object also moves halfway through.
        const uint64_t key = DeformableMesh::NewTargetsKey();
        for (int step = 0; step < 60; ++step) {
            at = at + Vector3(0.25f, 0.0f, step % 3 == 0 ? 0.25f : -0.25f) * static_cast<float>(step % 5 - 1);
            if (step % 17 == 0) at = lattice(8);
            if (step == 30 && round % 3 == 2) transform.SetPosition({0.5f, -1.5f, 1});
            const uint64_t before = fast.Mesh()->Version();
            if (round % 2)
                fast.DeformThePlane(at, targets, radius, key);
            else
                fast.DeformThePlane(at, targets, radius);
            const bool moved = plain.DeformThePlane(transform, at, targets, radius, &plainMesh);
            EXPECT_EQ(fast.Mesh()->Version() != before, moved) << "round " << round << " step " << step;
            progress.CheckProgress();
            const float share = static_cast<float>(plain.CountPaintedVerts()) / static_cast<float>(vertexCount);
            plainEvents.push_back(plainPrev < share ? 1 : 0);
            plainPrev = share;
        }
        ASSERT_EQ(fast.DeformedCount(), plain.CountPaintedVerts()) << "round " << round;
        for (int i = 0; i < vertexCount; ++i) {
            ASSERT_EQ(fast.DeformedVerts()[i], plain.deformed[i] != 0) << "round " << round << " vertex " << i;
            ASSERT_EQ(fast.Verts()[i], plain.verts[i]) << "round " << round << " vertex " << i;
        }
        EXPECT_EQ(fast.Mesh()->Vertices(), plainMesh.Vertices()) << "round " << round;
        EXPECT_EQ(fastEvents, plainEvents) << "round " << round;
        EXPECT_GT(plain.CountPaintedVerts(), 0) << "round " << round << " moved something";
    }
}

// The character walks on the level's mesh collider: with refreshCollider on, after a step the collider is the
// moved surface, also where the surface moved out of every box the collider had (a spike out of a ball's side).
TEST_F(DeformationTest, AfterAStepRaysHitTheMovedSurface) {
    std::unique_ptr<Mesh> ball = Mesh::CreateSphere(1.0f, 32, 24);
    SceneObject& object = SceneObject::Create("Model");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*ball));
    auto& collider = object.AddComponent<MeshCollider>();
    auto& deformable = object.AddComponent<DeformableMesh>();
    deformable.refreshCollider = true;
    const int triangles = collider.TriangleCount();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 1.0f, 0.01f);

    struct Case {
        const char* name;
        Vector3 deformer;
        Vector3 target;
        Vector3 rayFrom;
        Vector3 rayDirection;
        float lowest, highest; // the height at which the moved surface is met
    };
    const Case cases[] = {
        // The top cap pressed down onto one point: its triangles collapse, the ray meets what is left round it.
        {"a cap pressed in", Vector3(0, 1, 0), Vector3(0, 0.6f, 0), Vector3(0, 5, 0), Vector3::Down(), 0.55f, 0.65f},
        // The side pulled out to a point beyond the ball's box: a ray down past the ball meets the spike's flank.
        {"a spike out of the side", Vector3(1, 0, 0), Vector3(1.4f, 0, 0), Vector3(1.25f, 5, 0), Vector3::Down(), 0.01f,
         0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deformable.DeformThePlane(c.deformer, std::vector<Vector3>{c.target}, 0.35f);
        ASSERT_TRUE(Physics::Raycast(c.rayFrom, c.rayDirection, hit, 10.0f));
        EXPECT_GE(hit.point.y, c.lowest);
        EXPECT_LE(hit.point.y, c.highest);
    }
    // The collapsed triangles stay in the hierarchy (refitted, not rebuilt) but no ray can hit them.
    EXPECT_LT(collider.TriangleCount(), triangles);
    EXPECT_EQ(collider.HierarchyCount(), triangles);

    // Switched off, the collider keeps the surface it has.
    deformable.refreshCollider = false;
    deformable.DeformThePlane(Vector3(0, -1, 0), std::vector<Vector3>{Vector3(0, -0.5f, 0)}, 0.35f);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, -5, 0), Vector3::Up(), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, -1.0f, 0.01f);
}

// A ball with a swelling on its side, as the level generator lifts one: the reference points are every vertex and
// every edge's middle, lifted along the ball's normal by up to 0.4 (more than the deformer's radius, as a level's
// relief is), so a step snaps neighbours past each other and collapses and folds triangles as the game's do.
struct SwollenBall {
    std::unique_ptr<Mesh> mesh = Mesh::CreateSphere(1.45f, 64, 48);
    std::vector<Vector3> targets;
    static constexpr float Height = 0.4f;

    static float Lift(Vector3 direction) {
        const float t = std::clamp((Vector3::Dot(direction, Vector3(1, 0, 0)) - 0.8f) / 0.1f, 0.0f, 1.0f);
        return Height * t * t * (3.0f - 2.0f * t);
    }
    SwollenBall() {
        const std::vector<Vector3>& v = mesh->Vertices();
        const std::vector<int>& t = mesh->Triangles();
        auto add = [&](Vector3 at) {
            const Vector3 n = at.Normalized();
            targets.push_back(n * (1.45f + Lift(n)));
        };
        for (const Vector3& p : v)
            add(p);
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            for (int e = 0; e < 3; ++e)
                add((v[static_cast<size_t>(t[i + e])] + v[static_cast<size_t>(t[i + (e + 1) % 3])]) * 0.5f);
    }
    // A point on the resting ball at `angle` radians round the y axis from +x, tilted up by `tilt`.
    static Vector3 OnBall(float angle, float tilt, float radius = 1.45f) {
        return Vector3(std::cos(angle) * std::cos(tilt), std::sin(tilt), std::sin(angle) * std::cos(tilt)) * radius;
    }
};

// After every real step (vertices snapped outward onto a relief, triangles collapsed and folded) the refitted
// collider meets every ray where a collider built afresh from the same mesh does.
TEST_F(DeformationTest, TheRefittedColliderIsMetAsOneBuiltAfreshAfterEveryStep) {
    SwollenBall ball;
    SceneObject& object = SceneObject::Create("Model");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*ball.mesh));
    auto& collider = object.AddComponent<MeshCollider>();
    auto& deformable = object.AddComponent<DeformableMesh>();
    ASSERT_TRUE(deformable.refreshCollider) << "the character walks on the moved surface unless a level says not";
    const Mesh& shown = *deformable.Mesh(); // the filter's own copy, which the steps move
    SceneObject& fresh = SceneObject::Create("Fresh");
    fresh.SetLayer(9);
    auto& rebuilt = fresh.AddComponent<MeshCollider>();
    const LayerMask model = LayerMask::FromLayer(0), afresh = LayerMask::FromLayer(9);

    int misses = 0, compared = 0;
    for (int step = 0; step < 60; ++step) {
        // Across the swelling and back along another row, 0.04 a step as the character moves.
        const float angle = -0.9f + 0.04f * static_cast<float>(step % 45);
        deformable.DeformThePlane(SwollenBall::OnBall(angle, step < 45 ? 0.05f : 0.3f), ball.targets, 0.35f);
        if (step % 3 != 0) continue;
        EXPECT_TRUE(collider.HoldsCurrent(shown)) << "step " << step;
        rebuilt.SetTriangles(shown.Vertices(), shown.Triangles());
        // Rays at the swept band from all round, from outside and along the surface.
        for (int i = 0; i < 120; ++i) {
            const float a = -1.2f + 0.02f * static_cast<float>(i);
            for (float tilt : {-0.1f, 0.1f, 0.25f, 0.4f}) {
                const Vector3 aim = SwollenBall::OnBall(a, tilt, 1.5f);
                const Vector3 from = aim.Normalized() * 3.0f + Vector3(0, 0.3f * (i % 3 - 1), 0);
                RaycastHit a1, b1;
                const bool hitA = Physics::Raycast(from, aim - from, a1, 10.0f, model);
                const bool hitB = Physics::Raycast(from, aim - from, b1, 10.0f, afresh);
                ASSERT_EQ(hitA, hitB) << "step " << step << " ray " << i << " tilt " << tilt;
                ++compared;
                if (!hitA) {
                    ++misses;
                    continue;
                }
                EXPECT_NEAR(a1.distance, b1.distance, 1e-5f) << "step " << step << " ray " << i;
            }
        }
    }
    EXPECT_LT(misses, compared / 4);
    EXPECT_EQ(collider.HierarchyCount(), shown.TriangleCount());
    EXPECT_LT(collider.TriangleCount(), collider.HierarchyCount()) << "the steps collapsed triangles";
}

// Standing on a relief already raised higher than the deformer's radius, the carrier still reaches the vertices
// it passes over: the sphere is centred on the resting surface under it, as if it walked there.
TEST_F(DeformationTest, OnARaisedReliefTheDeformerReachesTheVerticesBelowTheCarrier) {
    SwollenBall ball;
    SceneObject& object = SceneObject::Create("Model");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*ball.mesh));
    object.AddComponent<MeshCollider>();
    auto& deformable = object.AddComponent<DeformableMesh>();
    // The top of the swelling is raised first, then the carrier stands on it, 0.15 round from the raised patch.
    const Vector3 nothingMoved = SwollenBall::OnBall(0.2f, 0.0f, 1.85f);
    EXPECT_EQ(deformable.RestingPointUnder(nothingMoved), nothingMoved) << "nothing has moved yet";
    deformable.DeformThePlane(SwollenBall::OnBall(0.0f, 0.0f), ball.targets, 0.35f);
    const int first = deformable.DeformedCount();
    ASSERT_GT(first, 0);
    const Vector3 carrier = SwollenBall::OnBall(0.25f, 0.0f, 1.45f + SwollenBall::Height);
    const Vector3 below = deformable.RestingPointUnder(carrier);
    EXPECT_NEAR(Vector3::Distance(below, SwollenBall::OnBall(0.25f, 0.0f)), 0.0f, 0.03f);

    // From where it stands the carrier is farther than its radius from every vertex still to move there.
    Deformer& deformer = SceneObject::Create("Deformer").AddComponent<Deformer>();
    deformer.radius = 0.35f;
    deformer.SetTargetPositions(&deformable, ball.targets);
    deformer.GetTransform().SetPosition(carrier);
    deformable.refreshCollider = false; // walking on the resting surface: the point is taken as it is
    EXPECT_EQ(deformable.RestingPointUnder(carrier), carrier);
    deformer.OnFixedUpdate();
    EXPECT_EQ(deformable.DeformedCount(), first);
    deformable.refreshCollider = true;
    deformer.OnFixedUpdate();
    EXPECT_GT(deformable.DeformedCount(), first + 5);
}

} // namespace
