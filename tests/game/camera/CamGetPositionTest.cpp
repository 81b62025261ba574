/*
 * Checks a provider that aims at one current target and can step through a list of others, both
 * alone and inside a full rig. The rig follows smoothly, so a jump on a target change can be told
 * from ordinary travel: only the jump moves the camera without a frame being run.
 */
#include <gtest/gtest.h>

#include "camera/CamController.h"
#include "camera/CamControllerMethod.h"
#include "camera/CamFollowSmoothly.h"
#include "camera/CamGetPosition.h"
#include "core/Log.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

// The camera follows the current target smoothly; three targets along x.
std::string Rig(bool teleport) {
    // The provider shares an object with the controller and its method, so a target change can
    // reach the camera directly. The flag is joined in as a bare JSON boolean.
    return std::string(R"([
  {"name": "T0", "transform": {"position": [0, 0, 0]}},
  {"name": "T1", "transform": {"position": [10, 0, 0]}},
  {"name": "T2", "transform": {"position": [20, 0, 0]}},
  {"name": "Rig", "components": [
     {"type": "Kestrum::_CameraSystem::CamController", "fields": {"updatePosition": true}},
     {"type": "Kestrum::_CameraSystem::CamControllerMethod"},
     {"type": "Kestrum::_CameraSystem::CamFollowSmoothly"},
     {"type": "Kestrum::_CameraSystem::CamGetPosition", "fields": {
        "currentTarget": {"object": "T0"}, "otherTargets": [{"object": "T1"}, {"object": "T2"}],
        "forceTeleportOnTargetChange": )") +
           (teleport ? "true" : "false") + "}}]}]";
}

using CamGetPositionTest = eng::testing::GameTest;

TEST_F(CamGetPositionTest, CyclesThroughTheCurrentTargetAndTheOthersInListOrder) {
    BuildScene(Rig(false));
    CamGetPosition& provider = Get<CamGetPosition>("Rig");
    // The scene lists two others. The third entry is the current target, added when the scene
    // starts; without it, stepping on could never return to T0.
    ASSERT_EQ(provider.otherTargets.size(), 3u);
    EXPECT_EQ(provider.GetTargetPosition().x, 0.0f);
    float seen[4];
    for (float& x : seen) {
        provider.NextTarget();
        x = provider.GetTargetPosition().x;
    }
    EXPECT_EQ(seen[0], 10.0f);
    EXPECT_EQ(seen[1], 20.0f);
    EXPECT_EQ(seen[2], 0.0f);
    EXPECT_EQ(seen[3], 10.0f);
    // Four steps on from T0 the current target is T1, so one step back gives T0 and the second
    // wraps round to T2 at x = 20.
    provider.PreviousTarget();
    provider.PreviousTarget(); // from the first back to the last
    EXPECT_EQ(provider.GetTargetPosition().x, 20.0f);
    // Stepping changes the public field itself, so code that reads currentTarget sees the same
    // target the camera aims at.
    EXPECT_EQ(provider.currentTarget.Get(), &Find("T2").GetTransform());
}

TEST_F(CamGetPositionTest, TeleportingJumpsTheCameraOnATargetChangeInsteadOfTravelling) {
    for (bool teleport : {false, true}) {
        ResetEngine();
        BuildScene(Rig(teleport));
        // No frame runs between the change and the check, so smooth following has had no chance to
        // move the camera. Any movement comes from NextTarget itself.
        Get<CamGetPosition>("Rig").NextTarget();
        float x = Find("Rig").GetTransform().Position().x;
        EXPECT_EQ(x, teleport ? 10.0f : 0.0f) << teleport;
    }
}

TEST_F(CamGetPositionTest, WithoutATargetAimsAtItsOwnPositionAndWarnsOnce) {
    LogCapture log;
    SceneObject& object = SceneObject::Create("Method");
    object.GetTransform().SetPosition({1, 2, 3});
    CamGetPosition& provider = object.AddComponent<CamGetPosition>();
    EXPECT_EQ(provider.GetTargetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(provider.GetTargetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Method: CamGetPosition"), 1);
    // Stepping has nothing valid to move to here, so the provider must keep its fallback position.
    provider.NextTarget(); // a list holding only the empty current target
    EXPECT_EQ(provider.GetTargetPosition(), Vector3(1, 2, 3));
}

} // namespace
