/*
 * Checks how a sphere collider derives its world shape from the object's scale, and how it handles
 * a radius it cannot use. The first test measures the shape with a ray; the second checks that the
 * collider stays out of the world and warns once.
 */
#include "physics/SphereCollider.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "core/Log.h"
#include "physics/Physics.h"

namespace eng::physics_test {
namespace {

using SphereColliderTest = PhysicsTest;

TEST_F(SphereColliderTest, RadiusGrowsWithTheLargestScaleAndCentreWithTheScale) {
    SceneObject& ball = SceneObject::Create("Ball");
    ball.GetTransform().SetLocalScale(Vector3(1, 3, 2));
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(1.0f);
    sphere.SetCenter(Vector3(0, 1, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::Down(), hit));
    // The centre is scaled per axis, 1 * 3 = 3, and the radius by the largest scale, also 1 * 3 =
    // 3, so the top is at 6.
    EXPECT_NEAR(hit.point.y, 3.0f + 3.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, Vector3::Up()), 0.0f, 1e-5f);
}

TEST_F(SphereColliderTest, RadiusThatIsNotPositiveIsReportedOnce) {
    LogCapture log;
    auto& sphere = SceneObject::Create("Ball").AddComponent<SphereCollider>();
    sphere.SetRadius(-1.0f);
    // Two steps give a warning repeated on every step the chance to show.
    Steps(2);
    EXPECT_FALSE(sphere.IsInWorld());
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::Down(), 10.0f));
    EXPECT_EQ(log.Count(LogLevel::Warning, "SphereCollider on 'Ball': radius -1"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
} // namespace eng::physics_test
