/*
 * Checks a rotation offset that looks from the method object toward the target of the position
 * provider beside it. The offset is captured in the first frame and then held, and without a
 * provider it stays the identity.
 */
#include <gtest/gtest.h>

#include "camera/CamGetPosition.h"
#include "camera/CamRotationOffsetRelativeToTarget.h"
#include "core/Log.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

using CamRotationOffsetRelativeToTargetTest = eng::testing::GameTest;

TEST_F(CamRotationOffsetRelativeToTargetTest, CapturesTheLookRotationTowardThePositionProvidersTarget) {
    BuildScene(R"([
  {"name": "Target", "transform": {"position": [-5, 0, 0]}},
  {"name": "Method", "components": [
     {"type": "Kestrum::_CameraSystem::CamGetPosition", "fields": {"currentTarget": {"object": "Target"}}},
     {"type": "Kestrum::_CameraSystem::CamRotationOffsetRelativeToTarget"}]}])");
    auto& provider = Get<CamRotationOffsetRelativeToTarget>("Method");
    Frames(1);
    // The method object stands at the origin, so a target at x = -5 gives a forward of (-1, 0, 0).
    EXPECT_VEC_NEAR(provider.GetRotationOffset() * Vector3::Forward(), Vector3(-1, 0, 0), 1e-5f);
    Find("Target").GetTransform().SetPosition({0, 0, 5}); // held from the first frame
    EXPECT_VEC_NEAR(provider.GetRotationOffset() * Vector3::Forward(), Vector3(-1, 0, 0), 1e-5f);
}

TEST_F(CamRotationOffsetRelativeToTargetTest, WithoutAPositionProviderTurnsNothingAndWarnsOnce) {
    BuildScene(
        R"([{"name": "Method", "components": [{"type": "Kestrum::_CameraSystem::CamRotationOffsetRelativeToTarget"}]}])");
    // Capturing starts before the first frame, because the warning may come as early as that.
    LogCapture log;
    // With two frames, a warning repeated per frame would be counted twice and fail the check
    // below.
    Frames(2);
    EXPECT_EQ(Get<CamRotationOffsetRelativeToTarget>("Method").GetRotationOffset(), Quaternion::Identity());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Method: CamRotationOffsetRelativeToTarget"), 1);
}

} // namespace
