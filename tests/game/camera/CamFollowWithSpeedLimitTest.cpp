/*
 * Checks that the strategy moves in a straight line by at most maximum speed times step, and lands
 * on the goal when that reach covers the distance.
 */
#include <gtest/gtest.h>

#include "camera/CamFollowWithSpeedLimit.h"
#include "core/SceneObject.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_CameraSystem::CamFollowWithSpeedLimit;

namespace {

using CamFollowWithSpeedLimitTest = eng::testing::GameTest;

TEST_F(CamFollowWithSpeedLimitTest, MovesAtMostMaxSpeedTimesStepAndArrivesWithoutOvershoot) {
    CamFollowWithSpeedLimit& follow = SceneObject::Create("Method").AddComponent<CamFollowWithSpeedLimit>();
    ASSERT_FLOAT_EQ(follow.maxSpeed, 8.0f);
    // The starts lie beyond the reach of 4 (10 ends at 6), within it, exactly at it, and on the
    // goal itself, where there is no direction to move in.
    struct Case {
        Vector3 current;
        Vector3 expected;
    };
    // Toward the origin at 8 units per second for 0.5 s: a reach of 4.
    for (const Case& c : {Case{{10, 0, 0}, {6, 0, 0}}, Case{{3, 0, 0}, {0, 0, 0}}, Case{{0, 4, 0}, {0, 0, 0}},
                          Case{{0, 0, 0}, {0, 0, 0}}}) {
        Vector3 next = follow.GetFollowPosition(c.current, Vector3::Zero(), 0.5f);
        EXPECT_VEC_NEAR(next, c.expected, 1e-5f) << c.current;
    }
    // Compared exactly, because on arrival the goal itself is returned and not a point within
    // rounding of it.
    EXPECT_EQ(follow.GetFollowPosition({3, 0, 0}, Vector3::Zero(), 0.5f), Vector3::Zero()); // exactly there
}

} // namespace
