/*
 * Runs a camera rig and a separate limit object through engine frames and checks where the camera
 * ends up. The aim object's position enters the controller's chain of position handlers, the limit
 * bounds the point it is handed, and the rig's transform shows the result. The limit also
 * remembers the distance it last measured, which the tests read while it is active and after it is
 * switched off.
 */
#include <gtest/gtest.h>

#include "camera/CamController.h"
#include "camera/CamLimitDistanceFromTarget.h"
#include "core/Lifecycle.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

// A rig that snaps the camera to the aim point, and a limit of radius 10 around the origin.
constexpr const char* kRig = R"([
  {"name": "Aim"},
  {"name": "Centre"},
  {"name": "Rig", "components": [
     {"type": "Kestrum::_CameraSystem::CamController", "fields": {"updatePosition": true}},
     {"type": "Kestrum::_CameraSystem::CamControllerMethod"},
     {"type": "Kestrum::_CameraSystem::CamGetPosition", "fields": {"currentTarget": {"object": "Aim"}}}]},
  {"name": "Limit", "components": [{"type": "Kestrum::_CameraSystem::CamLimitDistanceFromTarget",
     "fields": {"targetObject": {"object": "Centre"}, "maxRadius": 10}}]}])";

class CamLimitDistanceFromTargetTest : public eng::testing::GameTest {
protected:
    // The aim moves before the frame runs, so a single frame is enough for the new position to
    // reach the rig.
    Vector3 CameraFor(Vector3 aim) {
        Find("Aim").GetTransform().SetPosition(aim);
        Frames(1);
        return Find("Rig").GetTransform().Position();
    }
};

TEST_F(CamLimitDistanceFromTargetTest, PullsAPositionBeyondTheRadiusAndTheToleranceOntoTheSphere) {
    BuildScene(kRig);
    struct Case {
        Vector3 aim;
        Vector3 expected;
    };
    // A point just past the radius is left alone: 10.0005 stays, while 10.002 goes back to 10. The
    // point (0, -30, 40) lies 50 away, so it is scaled by 10/50 to (0, -6, 8).
    for (const Case& c :
         {Case{{20, 0, 0}, {10, 0, 0}}, Case{{10.0005f, 0, 0}, {10.0005f, 0, 0}}, Case{{10.002f, 0, 0}, {10, 0, 0}},
          Case{{0, 0, 0}, {0, 0, 0}}, Case{{0, -30, 40}, {0, -6, 8}}})
        EXPECT_VEC_NEAR(CameraFor(c.aim), c.expected, 1e-5f) << c.aim;
    // The stored distance belongs to the last case and is taken before the pull, so it is 50 and
    // not 10.
    EXPECT_NEAR(Get<CamLimitDistanceFromTarget>("Limit").Distance(), 50.0f, 1e-4f);
}

TEST_F(CamLimitDistanceFromTargetTest, InactiveItPassesThePositionAndKeepsTheLastDistance) {
    BuildScene(kRig);
    CamLimitDistanceFromTarget& limit = Get<CamLimitDistanceFromTarget>("Limit");
    CameraFor({0, 3, 4});
    limit.isActive = false;
    EXPECT_VEC_NEAR(CameraFor({30, 0, 0}), Vector3(30, 0, 0), 0.0f);
    // Still the 5 measured for (0, 3, 4), not the 30 of the frame that ran while inactive.
    EXPECT_NEAR(limit.Distance(), 5.0f, 1e-5f);
}

TEST_F(CamLimitDistanceFromTargetTest, TakesItsTurnInTheChainAndLeavesWithItsComponent) {
    BuildScene(kRig);
    CamController& controller = *CamController::I();
    // Subscribed before the limit's first frame, so it runs first and the limit bounds its result.
    controller.OnGetTargetPosition.Subscribe([](Vector3 p) { return p + Vector3(0, 100, 0); });
    // The handler above raises the origin to (0, 100, 0), and the limit then cuts that to a length
    // of 10.
    EXPECT_VEC_NEAR(CameraFor({0, 0, 0}), Vector3(0, 10, 0), 1e-5f);
    DestroyImmediate(Get<CamLimitDistanceFromTarget>("Limit"));
    EXPECT_VEC_NEAR(CameraFor({0, 0, 0}), Vector3(0, 100, 0), 1e-5f);
    EXPECT_EQ(controller.OnGetTargetPosition.Count(), 1u);
}

} // namespace
