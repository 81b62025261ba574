/*
 * Exercises the static physics interface: ray queries, transform syncing, layer collisions and the
 * global settings. The ray cases run as a table against one fixed scene, while the other tests
 * build a block or two and query before and after a change. Settings are global state, so a test
 * that loops over them resets the engine at the start of each pass. Rays serve as the probe for
 * where the physics world believes a collider is, which can differ from its transform until a sync
 * or a step.
 */
#include "physics/Physics.h"

#include <gtest/gtest.h>

#include <limits>

#include "PhysicsFixture.h"
#include "physics/Rigidbody.h"

namespace eng::physics_test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Lays the boxes out along +z so that one ray can meet them in turn. They are one unit wide,
    // so their near faces lie at z = -0.5, 4.5, 9.5 (the trigger) and 11.5. The ball sits apart at
    // x = 5, out of the way of those rays.
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Block", Vector3(0, 0, 0));
        Box("Layered", Vector3(0, 0, 5), Vector3::One(), 8);
        Box("Zone", Vector3(0, 0, 10)).GetComponent<BoxCollider>()->SetTrigger(true);
        Box("Wall", Vector3(0, 0, 12));
        SceneObject& ball = SceneObject::Create("Ball");
        ball.GetTransform().SetPosition(Vector3(5, 0, 0));
        ball.AddComponent<SphereCollider>();
    }
};

// One query and its expected answer. The distance is in world units, not in multiples of the
// direction's length; for a miss, distance and normal are not looked at.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float length;
    LayerMask mask;
    TriggerQuery triggers;
    const char* hitObject; // null: a miss
    float distance;
    Vector3 normal;
};

TEST_F(RaycastTest, ReportsTheClosestHitWithinLengthMaskAndTriggerChoice) {
    const LayerMask all = LayerMask::Everything();
    const float inf = math::Infinity;
    // Distances follow from the near faces: from z = 3, the layer 8 box is 4.5 - 3 = 1.5 away, and
    // with that layer masked out the ray goes on to the trigger at 9.5 - 3 = 6.5. The off-centre
    // sphere ray passes 0.1 beside the centre of a ball of radius 0.5, so it hits sqrt(0.25 -
    // 0.01) = sqrt(0.24) above the centre, and the normal is that offset divided by 0.5: (0.2,
    // sqrt(0.96), 0).
    const RayCase cases[] = {
        {"down onto a box", {0.2f, 3, 0.1f}, {0, -1, 0}, 10, all, TriggerQuery::Hit, "Block", 2.5f, {0, 1, 0}},
        {"direction need not be unit",
         {0.2f, 3, 0.1f},
         {0, -4, 0},
         10,
         all,
         TriggerQuery::Hit,
         "Block",
         2.5f,
         {0, 1, 0}},
        {"infinite length", {0.2f, 3, 0.1f}, {0, -1, 0}, inf, all, TriggerQuery::Hit, "Block", 2.5f, {0, 1, 0}},
        {"surface beyond the length", {0.2f, 3, 0.1f}, {0, -1, 0}, 2.4f, all, TriggerQuery::Hit, nullptr, 0, {}},
        {"layer in the mask",
         {0, 0, 3},
         {0, 0, 1},
         10,
         LayerMask::FromLayer(8),
         TriggerQuery::Hit,
         "Layered",
         1.5f,
         {0, 0, -1}},
        {"layer masked out",
         {0, 0, 3},
         {0, 0, 1},
         10,
         LayerMask::FromLayer(0),
         TriggerQuery::Hit,
         "Zone",
         6.5f,
         {0, 0, -1}},
        {"empty mask", {0, 0, 3}, {0, 0, 1}, 10, LayerMask::Nothing(), TriggerQuery::Hit, nullptr, 0, {}},
        {"start inside a box reports what lies beyond",
         {0, 0, 0},
         {0, 0, 1},
         10,
         all,
         TriggerQuery::Hit,
         "Layered",
         4.5f,
         {0, 0, -1}},
        {"start inside a sphere reports nothing", {5, 0, 0}, {0, -1, 0}, 10, all, TriggerQuery::Hit, nullptr, 0, {}},
        {"a trigger first is reported", {0, 0, 8}, {0, 0, 1}, 10, all, TriggerQuery::Hit, "Zone", 1.5f, {0, 0, -1}},
        {"triggers ignored on request", {0, 0, 8}, {0, 0, 1}, 10, all, TriggerQuery::Ignore, "Wall", 3.5f, {0, 0, -1}},
        {"sphere off centre",
         {5.1f, 3, 0},
         {0, -1, 0},
         10,
         all,
         TriggerQuery::Hit,
         "Ball",
         3 - std::sqrt(0.24f),
         {0.2f, std::sqrt(0.96f), 0}},
        {"zero direction", {0.2f, 3, 0.1f}, {0, 0, 0}, 10, all, TriggerQuery::Hit, nullptr, 0, {}},
        {"negative length", {0.2f, 3, 0.1f}, {0, -1, 0}, -10, all, TriggerQuery::Hit, nullptr, 0, {}},
        {"not-a-number length",
         {0.2f, 3, 0.1f},
         {0, -1, 0},
         std::numeric_limits<float>::quiet_NaN(),
         all,
         TriggerQuery::Hit,
         nullptr,
         0,
         {}},
        {"not-a-number origin",
         {std::numeric_limits<float>::quiet_NaN(), 3, 0},
         {0, -1, 0},
         10,
         all,
         TriggerQuery::Hit,
         nullptr,
         0,
         {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool hitSomething = Physics::Raycast(c.origin, c.direction, hit, c.length, c.mask, c.triggers);
        ASSERT_EQ(hitSomething, c.hitObject != nullptr);
        // The overload without a hit result must give the same answer for the same arguments.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.length, c.mask, c.triggers), hitSomething);
        if (!c.hitObject) continue;
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->GetSceneObject().Name(), c.hitObject);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The direction is normalised first, so the case with direction (0, -4, 0) expects the
        // same point, 2.5 below the origin, as the unit one.
        Vector3 expectedPoint = c.origin + c.direction.Normalized() * c.distance;
        EXPECT_NEAR(Vector3::Distance(hit.point, expectedPoint), 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-4f);
        // No object in this scene has a rigid body, and boxes and spheres have no triangles, which
        // is reported as -1.
        EXPECT_FALSE(hit.body);
        EXPECT_EQ(hit.triangleIndex, -1);
    }
}

TEST_F(PhysicsTest, AutomaticSyncDecidesWhetherAQueryRightAfterAMoveSeesTheNewPose) {
    struct Case {
        bool autoSync;
        bool seenAtOldPlaceBeforeStep;
        bool seenAtNewPlaceBeforeStep;
    };
    for (Case c : {Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(c.autoSync ? "auto sync on" : "auto sync off");
        // The reset must come before the setting is made, since it puts automatic syncing back on;
        // it also removes the previous pass's block.
        ResetEngine();
        SceneObject& block = Box("Block", Vector3(0, 0, 0));
        Physics::SetAutoSyncTransforms(c.autoSync);
        // This step puts the block into the world at the old place, so that with syncing off there
        // is a stale pose for the ray to find.
        Steps(1);
        block.GetTransform().SetPosition(Vector3(10, 0, 0));
        auto seenAt = [](float x) { return Physics::Raycast(Vector3(x, 5, 0), Vector3::Down(), 10.0f); };
        EXPECT_EQ(seenAt(0), c.seenAtOldPlaceBeforeStep);
        EXPECT_EQ(seenAt(10), c.seenAtNewPlaceBeforeStep);
        // A step takes over the moved transform whatever the setting, so both passes must now
        // agree.
        Steps(1);
        EXPECT_FALSE(seenAt(0));
        EXPECT_TRUE(seenAt(10));
    }
}

TEST_F(PhysicsTest, ExplicitSyncBringsTheWorldUpToDateWithoutAStep) {
    SceneObject& block = Box("Block", Vector3(0, 0, 0));
    Physics::SetAutoSyncTransforms(false);
    block.GetTransform().SetPosition(Vector3(10, 0, 0));
    // With automatic syncing off and no step run, this call is the only thing that can carry the
    // move to the query below.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast(Vector3(10, 5, 0), Vector3::Down(), 10.0f));
}

TEST_F(PhysicsTest, LayerChangesReachRayMasks) {
    SceneObject& block = Box("Block", Vector3(0, 0, 0));
    const LayerMask walkable = LayerMask::FromLayer(8);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f, walkable));
    // No step follows: the changed layer has to reach the very next query.
    block.SetLayer(8);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f, walkable));
}

TEST_F(PhysicsTest, LayersThatDoNotCollideLetBodiesPassThrough) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10), 9);
    SceneObject& crate = Box("Crate", Vector3(0, 1, 0), Vector3::One(), 8);
    crate.AddComponent<Rigidbody>();
    ASSERT_TRUE(Physics::LayersCollide(8, 9));
    // The pair is switched off in the order (8, 9) and read back as (9, 8), so the setting has to
    // be symmetric. Layer 8 against itself must stay on.
    Physics::SetLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::LayersCollide(9, 8));
    EXPECT_TRUE(Physics::LayersCollide(8, 8));
    Steps(50);
    // The ground spans y = -1 to 0, so a crate held by it would rest with its centre near 0.5.
    // Fifty steps of free fall cover about 5 units, which takes it well below the slab.
    EXPECT_LT(crate.GetTransform().Position().y, -1.0f);
}

TEST_F(PhysicsTest, ResetRestoresTheDefaultSettings) {
    // Each value set here differs from the default expected below, so a setting that survived the
    // reset would show up.
    Physics::SetGravity(Vector3(0, -1, 0));
    Physics::SetAutoSyncTransforms(false);
    Physics::SetReuseCollisionCallbacks(true);
    Physics::SetLayerCollision(3, 4, false);
    ResetEngine();
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(Physics::AutoSyncTransforms());
    EXPECT_FALSE(Physics::ReuseCollisionCallbacks());
    EXPECT_TRUE(Physics::LayersCollide(3, 4));
}

} // namespace
} // namespace eng::physics_test
