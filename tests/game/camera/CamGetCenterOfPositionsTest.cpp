/*
 * Checks a target position worked out as the plain average of a list of transforms. Destroyed
 * entries are left out, and an empty list falls back to the provider's own position with one
 * warning.
 */
#include <gtest/gtest.h>

#include "camera/CamGetCenterOfPositions.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

using CamGetCenterOfPositionsTest = eng::testing::GameTest;

TEST_F(CamGetCenterOfPositionsTest, AimsAtTheAverageOfTheTargets) {
    BuildScene(R"([
  {"name": "A", "transform": {"position": [0, 0, 0]}},
  {"name": "B", "transform": {"position": [4, 2, 0]}},
  {"name": "C", "transform": {"position": [2, 4, 6]}},
  {"name": "Method", "components": [{"type": "Kestrum::_CameraSystem::CamGetCenterOfPositions",
     "fields": {"targets": [{"object": "A"}, {"object": "B"}, {"object": "C"}]}}]}])");
    CamGetCenterOfPositions& provider = Get<CamGetCenterOfPositions>("Method");
    // Per axis: (0 + 4 + 2) / 3, (0 + 2 + 4) / 3 and (0 + 0 + 6) / 3 are each 2.
    EXPECT_VEC_NEAR(provider.GetTargetPosition(), Vector3(2, 2, 2), 1e-6f);
    // A target destroyed while listed drops out of the average.
    DestroyImmediate(Find("C"));
    // The divisor shrinks with the list: (4 / 2, 2 / 2, 0). Still dividing by 3 would pull the
    // result toward the origin, to about (1.33, 0.67, 0).
    EXPECT_VEC_NEAR(provider.GetTargetPosition(), Vector3(2, 1, 0), 1e-6f);
}

TEST_F(CamGetCenterOfPositionsTest, WithNoTargetAimsAtItsOwnPositionAndWarnsOnce) {
    LogCapture log;
    SceneObject& object = SceneObject::Create("Method");
    object.GetTransform().SetPosition({1, 2, 3});
    CamGetCenterOfPositions& provider = object.AddComponent<CamGetCenterOfPositions>();
    // Asked repeatedly, as a controller does frame after frame, the provider keeps giving its
    // fallback but warns on the first call only.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(provider.GetTargetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Method: CamGetCenterOfPositions"), 1);
}

} // namespace
