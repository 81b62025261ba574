/*
 * Checks the rotation offset captured in the first frame between a target's forward and the
 * forward of the controller on the same object. The result is read from the component and from the
 * log, and a component without a target gives the identity and one warning.
 */
#include <gtest/gtest.h>

#include "camera/CamController.h"
#include "camera/CamStartRotationOffsetRelativeToTarget.h"
#include "core/Log.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

using CamStartRotationOffsetRelativeToTargetTest = eng::testing::GameTest;

TEST_F(CamStartRotationOffsetRelativeToTargetTest, CapturesTheTurnFromTheTargetsForwardToTheControllersAndLogsIt) {
    BuildScene(R"([
  {"name": "Target", "transform": {"euler": [0, 90, 0]}},
  {"name": "Rig", "transform": {"euler": [0, 180, 0]}, "components": [
     {"type": "Kestrum::_CameraSystem::CamController"},
     {"type": "Kestrum::_CameraSystem::CamControllerMethod"},
     {"type": "Kestrum::_CameraSystem::CamStartRotationOffsetRelativeToTarget", "fields": {"target": {"object": "Target"}}}]}])");
    // The capture is logged during the first frame, so the log has to be recorded from before it.
    LogCapture log;
    Frames(1);
    Quaternion offset = Get<CamStartRotationOffsetRelativeToTarget>("Rig").GetRotationOffset();
    // From +x to −z: a quarter turn about y, logged as Euler angles in [0, 360).
    EXPECT_VEC_NEAR(offset * Vector3::Right(), Vector3(0, 0, -1), 1e-5f);
    // One turned vector leaves the roll about it open; the angle to the expected rotation settles
    // the whole turn.
    EXPECT_NEAR(Quaternion::Angle(offset, Quaternion::Euler(0, 90, 0)), 0.0f, 1e-2f);
    EXPECT_EQ(log.Count(LogLevel::Info, "Rig: CamStartRotationOffsetRelativeToTarget captured (0, 90, 0)"), 1);
}

TEST_F(CamStartRotationOffsetRelativeToTargetTest, WithoutATargetTurnsNothingAndWarnsOnce) {
    BuildScene(R"([{"name": "Rig", "components": [{"type": "Kestrum::_CameraSystem::CamController"},
     {"type": "Kestrum::_CameraSystem::CamStartRotationOffsetRelativeToTarget"}]}])");
    LogCapture log;
    // The second frame would bring a second warning if the missing target were reported per frame.
    Frames(2);
    EXPECT_EQ(Get<CamStartRotationOffsetRelativeToTarget>("Rig").GetRotationOffset(), Quaternion::Identity());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Rig: CamStartRotationOffsetRelativeToTarget has no target"), 1);
}

} // namespace
