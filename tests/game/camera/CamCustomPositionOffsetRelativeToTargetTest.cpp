/*
 * Checks that a position offset is scaled and turned by its target's transform while the target's
 * position stays out of it.
 */
#include <gtest/gtest.h>

#include "camera/CamCustomPositionOffsetRelativeToTarget.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace camera_testing;

namespace {

using CamCustomPositionOffsetRelativeToTargetTest = eng::testing::GameTest;

TEST_F(CamCustomPositionOffsetRelativeToTargetTest, TurnsAndGrowsWithTheTargetButIgnoresItsPlace) {
    BuildScene(R"([
  {"name": "Target", "transform": {"position": [100, 0, 0], "euler": [0, 90, 0], "scale": [2, 2, 2]}},
  {"name": "Method", "components": [{"type": "Kestrum::CamCustomPositionOffsetRelativeToTarget",
     "fields": {"offset": [0, 1, 3], "target": {"object": "Target"}}}]}])");
    auto& provider = Get<Kestrum::CamCustomPositionOffsetRelativeToTarget>("Method");
    // Scaling (0, 1, 3) by 2 gives (0, 2, 6), and a yaw of 90 degrees turns +z into +x, giving (6,
    // 2, 0). The target's x of 100 does not appear.
    EXPECT_VEC_NEAR(provider.GetPositionOffset(), Vector3(6, 2, 0), 1e-5f);
    Find("Target").GetTransform().SetRotation(Quaternion::Identity()); // worked out anew on every call
    EXPECT_VEC_NEAR(provider.GetPositionOffset(), Vector3(0, 2, 6), 1e-5f);
}

} // namespace
