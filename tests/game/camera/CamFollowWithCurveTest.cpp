/*
 * Checks a follow strategy whose speed is scaled by a curve read at the distance divided by a
 * maximum distance. Both ends of that ratio are covered, along with a maximum of 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CamFollowWithCurve.h"
#include "core/SceneObject.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_CameraSystem::CamFollowWithCurve;

namespace {

using CamFollowWithCurveTest = eng::testing::GameTest;

TEST_F(CamFollowWithCurveTest, ScalesTheSpeedByTheCurveOfTheDistanceUpToMaxDistance) {
    CamFollowWithCurve& follow = SceneObject::Create("Method").AddComponent<CamFollowWithCurve>();
    follow.followCurve = AnimationCurve::Linear(0, 0.2f, 1, 1);
    follow.maxDistance = 2.0f; // followSpeed stays 5
    // At distance 1 the curve is read at 0.5 and gives 0.6, so the step is 0.5 × 0.6 = 0.3. At
    // distance 0.1 it gives 0.24 and a step of 0.12, more than is left, so the move ends after
    // 0.1.
    struct Case {
        float distance;
        float expectedStep;
    };
    // A step of 0.1 s: 5 × 0.1 × curve(min(d, 2) / 2).
    for (const Case& c : {Case{2.0f, 0.5f}, Case{10.0f, 0.5f}, Case{1.0f, 0.3f}, Case{0.1f, 0.1f}}) {
        Vector3 next = follow.GetFollowPosition({c.distance, 0, 0}, Vector3::Zero(), 0.1f);
        EXPECT_NEAR(c.distance - next.x, c.expectedStep, 1e-5f) << "distance " << c.distance;
    }
    // Within the step's reach it arrives; at distance 0 it is already there.
    EXPECT_EQ(follow.GetFollowPosition({0.01f, 0, 0}, Vector3::Zero(), 0.1f), Vector3::Zero());
    EXPECT_EQ(follow.GetFollowPosition({3, 4, 5}, {3, 4, 5}, 0.1f), Vector3(3, 4, 5));
}

TEST_F(CamFollowWithCurveTest, AZeroMaxDistanceReadsTheCurveAtOneInsteadOfDividingByZero) {
    CamFollowWithCurve& follow = SceneObject::Create("Method").AddComponent<CamFollowWithCurve>();
    follow.followCurve = AnimationCurve::Linear(0, 0, 1, 1);
    follow.maxDistance = 0.0f;
    Vector3 next = follow.GetFollowPosition({10, 0, 0}, Vector3::Zero(), 0.1f);
    ASSERT_TRUE(std::isfinite(next.x));
    // Read at 1 the curve gives full speed, a step of 0.5 from 10 to 9.5. Read at 0 it would give
    // 0 and the camera would never move.
    EXPECT_NEAR(next.x, 9.5f, 1e-5f);
}

} // namespace
