/*
 * Checks where a box collider stands for ray queries and when it is in the physics world at all.
 * The tests change an object's transform, box size or active state, then cast rays whose hit point
 * shows where the box's face lies. Changes of size, scale and enabled state are queried with no
 * step between, so they must reach the world at once; a queued destruction takes effect only when
 * a frame runs.
 */
#include "physics/BoxCollider.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "physics/Physics.h"

namespace eng::physics_test {
namespace {

using BoxColliderTest = PhysicsTest;

TEST_F(BoxColliderTest, WorldBoundsHoldTheTurnedScaledBox) {
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition(Vector3(10, 0, 0));
    parent.GetTransform().SetLocalScale(Vector3(2, 2, 2));
    SceneObject& child = SceneObject::Create("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition(Vector3(0, 1, 0));
    child.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto& box = child.AddComponent<BoxCollider>();
    box.SetSize(Vector3(1, 2, 3));
    box.SetCenter(Vector3(0, 0.5f, 0));
    // Turned a quarter about y, local x runs along world -z and local z along world x; everything doubles.
    Bounds bounds = box.WorldBounds();
    // The child sits at (10, 0 + 2 * 1, 0), and the box centre adds 0.5 * 2 above it, giving y =
    // 3.
    EXPECT_NEAR(Vector3::Distance(bounds.center, Vector3(10, 3, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(bounds.Size(), Vector3(6, 4, 2)), 0.0f, 1e-5f);

    RaycastHit hit;
    // The bounds could be right while the shape used by queries is wrong, so rays check the faces
    // too: x = 10 + 6 / 2 = 13 and y = 3 + 4 / 2 = 5.
    ASSERT_TRUE(Physics::Raycast(Vector3(20, 3, 0), Vector3::Left(), hit));
    EXPECT_NEAR(hit.point.x, 13.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 10, 0), Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-4f);
}

TEST_F(BoxColliderTest, SizeThatIsNotPositiveIsReportedOnceAndLeavesTheBoxOutOfQueries) {
    for (Vector3 size : {Vector3(0, 1, 1), Vector3(1, -2, 1)}) {
        SCOPED_TRACE(size);
        ResetEngine();
        LogCapture log;
        SceneObject& level = SceneObject::Create("Level");
        SceneObject& wall = SceneObject::Create("Wall", &level.GetTransform());
        auto& box = wall.AddComponent<BoxCollider>();
        box.SetSize(size);
        Steps(3);
        // Moving the object gives the collider another occasion to look at its bad size; the
        // warning count must stay at one.
        wall.GetTransform().SetPosition(Vector3(0, 0.1f, 0));
        Steps(3);
        EXPECT_FALSE(box.IsInWorld());
        EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "BoxCollider on 'Level/Wall'"), 1);

        // A usable size brings the box back without a step or a re-enable.
        box.SetSize(Vector3::One());
        EXPECT_TRUE(box.IsInWorld());
        EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f));
    }
}

TEST_F(BoxColliderTest, ZeroScaleTakesTheBoxOutQuietlyUntilItGrowsBack) {
    LogCapture log;
    SceneObject& wall = Box("Wall", Vector3::Zero());
    wall.GetTransform().SetLocalScale(Vector3::Zero());
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f));
    // The unit box grows to 3 units a side, so its top is at y = 1.5.
    wall.GetTransform().SetLocalScale(Vector3(3, 3, 3));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(BoxColliderTest, DestroyedBoxLeavesTheWorldWhenItIsTornDown) {
    SceneObject& wall = Box("Wall", Vector3::Zero());
    Destroy(wall);
    // Destroy only queues the object, so the box still answers queries until the next frame tears
    // it down.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f));
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f));
}

TEST_F(BoxColliderTest, InactiveObjectsAndDisabledBoxesAreOutOfTheWorld) {
    SceneObject& wall = Box("Wall", Vector3::Zero());
    auto& box = *wall.GetComponent<BoxCollider>();
    wall.SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f));
    wall.SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f));
    // The object is active again here, so only the disabled component can explain the miss.
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f));
}

} // namespace
} // namespace eng::physics_test
