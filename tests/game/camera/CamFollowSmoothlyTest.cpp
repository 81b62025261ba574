/*
 * Checks that smooth following covers a share of the remaining way given by speed times step, and
 * never more than all of it.
 */
#include <gtest/gtest.h>

#include "camera/CamFollowSmoothly.h"
#include "core/SceneObject.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_CameraSystem::CamFollowSmoothly;

namespace {

using CamFollowSmoothlyTest = eng::testing::GameTest;

TEST_F(CamFollowSmoothlyTest, CoversSpeedTimesStepOfTheRemainingWayAndArrivesFromAnEighthOfASecond) {
    CamFollowSmoothly& follow = SceneObject::Create("Method").AddComponent<CamFollowSmoothly>();
    ASSERT_FLOAT_EQ(follow.smoothingSpeed, 8.0f);
    // At speed 8 a step of 1/60 s covers 8/60 of 60 units, which is 8. A step of 0.125 s makes the
    // share exactly 1, and 0.5 s would make it 4, which is held at 1.
    struct Case {
        float deltaTime;
        float expectedX;
    };
    // From x = 0 toward x = 60.
    for (const Case& c : {Case{1.0f / 60.0f, 8.0f}, Case{0.125f, 60.0f}, Case{0.5f, 60.0f}, Case{0.0f, 0.0f}}) {
        Vector3 next = follow.GetFollowPosition(Vector3::Zero(), {60, 0, 0}, c.deltaTime);
        EXPECT_VEC_NEAR(next, Vector3(c.expectedX, 0, 0), 1e-4f) << "step " << c.deltaTime;
    }
    EXPECT_VEC_NEAR(follow.GetFollowPosition({1, 1, 1}, {1, 1, 1}, 0.02f), Vector3(1, 1, 1), 0.0f);
}

} // namespace
