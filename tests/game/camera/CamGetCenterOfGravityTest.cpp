/*
 * Checks a target position worked out as the average of several transforms weighted by mass. When
 * the masses add up to 0 there is no average, and the provider falls back to its own position with
 * a single warning.
 */
#include <gtest/gtest.h>

#include "camera/CamGetCenterOfGravity.h"
#include "core/Log.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

using CamGetCenterOfGravityTest = eng::testing::GameTest;

TEST_F(CamGetCenterOfGravityTest, WeighsEachTargetByItsMass) {
    BuildScene(R"([
  {"name": "Light", "transform": {"position": [0, 0, 0]}},
  {"name": "Heavy", "transform": {"position": [4, 0, 0]}},
  {"name": "Method", "components": [{"type": "Kestrum::_CameraSystem::CamGetCenterOfGravity",
     "fields": {"targets": [{"targetTransform": {"object": "Light"}, "mass": 1},
                            {"targetTransform": {"object": "Heavy"}, "mass": 3}]}}]}])");
    CamGetCenterOfGravity& provider = Get<CamGetCenterOfGravity>("Method");
    // (1 × 0 + 3 × 4) / (1 + 3) = 3.
    EXPECT_VEC_NEAR(provider.GetTargetPosition(), Vector3(3, 0, 0), 1e-6f);
    // Light is listed a second time and both entries count: 12 / (1 + 3 + 4) = 1.5. The list is
    // read on each call, so no refresh is needed.
    provider.targets.emplace_back(Ref<Transform>(Find("Light").GetTransform()), 4.0f);
    EXPECT_VEC_NEAR(provider.GetTargetPosition(), Vector3(1.5f, 0, 0), 1e-6f);
}

TEST_F(CamGetCenterOfGravityTest, WithNoTargetOrNoMassAimsAtItsOwnPositionAndWarnsOnce) {
    SceneObject& target = SceneObject::Create("Target");
    target.GetTransform().SetPosition({5, 0, 0});
    SceneObject& object = SceneObject::Create("Method");
    object.GetTransform().SetPosition({1, 2, 3});
    CamGetCenterOfGravity& provider = object.AddComponent<CamGetCenterOfGravity>();
    LogCapture log;
    // The first case is an empty list, the second a list whose total is 0.
    EXPECT_EQ(provider.GetTargetPosition(), Vector3(1, 2, 3));
    // Masses that cancel out add up to 0 as well.
    provider.targets = {{Ref<Transform>(target.GetTransform()), 2.0f}, {Ref<Transform>(target.GetTransform()), -2.0f}};
    EXPECT_EQ(provider.GetTargetPosition(), Vector3(1, 2, 3));
    // One warning covers both calls although their causes differ, so a provider asked every frame
    // does not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Method: CamGetCenterOfGravity"), 1);
}

} // namespace
