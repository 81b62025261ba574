/*
 * Feeds pairs of rotations and a time step directly to the smoothing method and measures the turn
 * it returns. The cases cover full speed, the part slowed by the curve, the final snap and equal
 * bounds.
 */
#include <gtest/gtest.h>

#include "camera/CamRotateSmoothly.h"
#include "core/SceneObject.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_CameraSystem::CamRotateSmoothly;

namespace {

using CamRotateSmoothlyTest = eng::testing::GameTest;

TEST_F(CamRotateSmoothlyTest, TurnsAtBaseSpeedFromMaxDifferenceAndSlowerByTheCurveBelowIt) {
    CamRotateSmoothly& rotate = SceneObject::Create("Method").AddComponent<CamRotateSmoothly>();
    struct Case {
        float degreesApart;
        float expectedTurn; // in a step of 0.1 s
    };
    // 30° per second at 30° or more apart; 15° apart reads the ease-in-out curve at 0.5, which is 0.5.
    for (const Case& c : {Case{90.0f, 3.0f}, Case{30.0f, 3.0f}, Case{15.0f, 1.5f}}) {
        // At 90 or 30 degrees apart the step is 30 * 0.1 = 3 degrees; at 15 apart it is 30 * 0.5 *
        // 0.1 = 1.5.
        Quaternion desired = Quaternion::Euler(0, c.degreesApart, 0);
        Quaternion next = rotate.GetFollowRotation(Quaternion::Identity(), desired, 0.1f);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), next), c.expectedTurn, 2e-3f) << c.degreesApart;
        // The remaining angle shows that the turn goes toward the desired rotation and not just by
        // the right amount.
        EXPECT_NEAR(Quaternion::Angle(next, desired), c.degreesApart - c.expectedTurn, 2e-3f) << c.degreesApart;
    }
}

TEST_F(CamRotateSmoothlyTest, SnapsWithinATenthOfADegreeAndWithEqualBoundsOnlySnaps) {
    CamRotateSmoothly& rotate = SceneObject::Create("Method").AddComponent<CamRotateSmoothly>();
    Quaternion close = Quaternion::Euler(0, 0.1f, 0);
    // With a time step of zero no speed could cover the gap, so reaching the goal proves the snap.
    EXPECT_EQ(rotate.GetFollowRotation(Quaternion::Identity(), close, 0.0f), close);

    rotate.minDifference = 10.0f;
    rotate.maxDifference = 10.0f; // the curve is read at 0: no turning
    Quaternion far = Quaternion::Euler(0, 40, 0);
    EXPECT_EQ(rotate.GetFollowRotation(Quaternion::Identity(), far, 0.1f), Quaternion::Identity());
    // The snap does not depend on the curve, so a close goal is still reached with these bounds.
    EXPECT_EQ(rotate.GetFollowRotation(Quaternion::Identity(), close, 0.1f), close);
}

} // namespace
