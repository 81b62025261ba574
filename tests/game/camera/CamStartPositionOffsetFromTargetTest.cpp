/*
 * Checks that the offset from a target to the method object is zero at first, is captured in the
 * first frame and does not change when either object moves later.
 */
#include <gtest/gtest.h>

#include "camera/CamStartPositionOffsetFromTarget.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

using CamStartPositionOffsetFromTargetTest = eng::testing::GameTest;

TEST_F(CamStartPositionOffsetFromTargetTest, KeepsTheWorldOffsetTheSceneSetUpAtTheFirstFrame) {
    BuildScene(R"([
  {"name": "Target", "transform": {"position": [1, 0, 1], "euler": [0, 90, 0]}},
  {"name": "Method", "transform": {"position": [1, 5, -4]}, "components": [
     {"type": "Kestrum::_CameraSystem::CamStartPositionOffsetFromTarget", "fields": {"offsetObject": {"object": "Target"}}}]}])");
    auto& provider = Get<CamStartPositionOffsetFromTarget>("Method");
    EXPECT_EQ(provider.GetPositionOffset(), Vector3::Zero()); // not captured before the first frame
    Frames(1);
    // (1, 5, -4) minus (1, 0, 1) is (0, 5, -5); the target's quarter turn plays no part, as the
    // offset is in world axes.
    EXPECT_VEC_NEAR(provider.GetPositionOffset(), Vector3(0, 5, -5), 1e-6f);
    // Both ends move and the target turns, so an offset worked out anew would differ from the
    // captured one.
    Find("Target").GetTransform().SetPositionAndRotation({9, 9, 9}, Quaternion::Identity());
    Find("Method").GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_VEC_NEAR(provider.GetPositionOffset(), Vector3(0, 5, -5), 1e-6f);
}

} // namespace
