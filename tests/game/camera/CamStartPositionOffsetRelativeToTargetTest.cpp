/*
 * Checks an offset that is captured in the target's own axes and turned back into world axes on
 * reading. It therefore follows the target's later rotation and scale, and the captured value is
 * logged with the path of the object.
 */
#include <gtest/gtest.h>

#include "camera/CamStartPositionOffsetRelativeToTarget.h"
#include "core/Log.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

using CamStartPositionOffsetRelativeToTargetTest = eng::testing::GameTest;

TEST_F(CamStartPositionOffsetRelativeToTargetTest, CapturesTheOffsetInTheTargetsAxesLogsItAndTurnsWithTheTarget) {
    BuildScene(R"([
  {"name": "Target", "transform": {"position": [10, 0, 0], "scale": [2, 2, 2]}},
  {"name": "Rig", "children": [{"name": "Method", "transform": {"position": [10, 2, -6]}, "components": [
     {"type": "Kestrum::_CameraSystem::CamStartPositionOffsetRelativeToTarget", "fields": {"target": {"object": "Target"}}}]}]}])");
    auto& provider = Get<CamStartPositionOffsetRelativeToTarget>("Rig/Method");
    LogCapture log;
    Frames(1);
    // (0, 2, -6) in world axes is (0, 1, -3) in the target's doubled axes; back out it is the same world offset.
    EXPECT_VEC_NEAR(provider.GetPositionOffset(), Vector3(0, 2, -6), 1e-5f);
    auto info = log.Messages(LogLevel::Info);
    // The first count finds a capture logged more than once whatever its values; the second pins
    // down the path and the numbers.
    ASSERT_EQ(log.Count(LogLevel::Info, "CamStartPositionOffsetRelativeToTarget captured"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Rig/Method: CamStartPositionOffsetRelativeToTarget captured (0, 1, -3)"), 1);

    Transform& target = Find("Target").GetTransform();
    target.SetRotation(Quaternion::Euler(0, 90, 0)); // the offset swings round behind the turned target
    target.SetLocalScale({1, 1, 1});
    // The stored (0, 1, -3) is now read at scale 1, and a quarter turn about y takes -3 on z to -3
    // on x.
    EXPECT_VEC_NEAR(provider.GetPositionOffset(), Vector3(-3, 1, 0), 1e-5f);
}

} // namespace
