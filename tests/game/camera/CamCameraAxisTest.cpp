/*
 * Runs two camera restrictions through the same cases to show that both limit the camera's
 * position alike. Each test builds a scene from JSON with a target, a camera rig and a separate
 * object holding the restriction. Moving the target and running a frame sends its position through
 * the controller's OnGetTargetPosition event, where the restriction can alter it before the rig
 * moves. The later tests cover the lifetime of that subscription.
 */
#include <gtest/gtest.h>

#include "camera/CamCameraAxis.h"
#include "camera/CamClampRotationAngle.h"
#include "camera/CamController.h"
#include "core/Lifecycle.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

// A rig that snaps the camera to wherever the test's target object stands, and a restriction of type `type`.
std::string Rig(const std::string& type, const std::string& fields) {
    // The type is a bare class name, as the namespace is already in the text, and the fields must
    // be a complete JSON object because they are pasted in as they stand.
    return R"([
  {"name": "Target"},
  {"name": "Rig", "components": [
     {"type": "Kestrum::_CameraSystem::CamController", "fields": {"updatePosition": true}},
     {"type": "Kestrum::_CameraSystem::CamControllerMethod"},
     {"type": "Kestrum::_CameraSystem::CamGetPosition", "fields": {"currentTarget": {"object": "Target"}}}]},
  {"name": "Limits", "components": [{"type": "Kestrum::_CameraSystem::)" +
           type + R"(", "fields": )" + fields + "}]}]";
}

// Both axis restrictions follow one rule; every case runs on each.
class CamCameraAxisTest : public eng::testing::GameTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Where the camera ends up when the target stands at `target`.
    Vector3 CameraFor(Vector3 target) {
        // Needs a scene built by Rig first. One frame is enough for the rig to reach its new
        // position.
        Find("Target").GetTransform().SetPosition(target);
        Frames(1);
        return Find("Rig").GetTransform().Position();
    }
};

TEST_P(CamCameraAxisTest, ClampsEachAxisWithASetBoundThroughTheControllersChain) {
    BuildScene(Rig(GetParam(), R"({"setMinX": true, "minX": 2, "setMaxX": true, "maxX": 5})"));
    struct Case {
        Vector3 target;
        Vector3 expected;
    };
    // With x limited to 2 to 5, 7 drops to 5, 1 rises to 2 and 3 stays. Y and z have no bound set,
    // so even -40 and 90 pass through exactly.
    for (const Case& c : {Case{{7, -40, 90}, {5, -40, 90}}, Case{{1, 0, 0}, {2, 0, 0}}, Case{{3, 8, -8}, {3, 8, -8}}})
        EXPECT_VEC_NEAR(CameraFor(c.target), c.expected, 0.0f) << GetParam() << " " << c.target;
}

TEST_P(CamCameraAxisTest, AMaximumBelowItsMinimumWinsOnEveryAxis) {
    BuildScene(Rig(GetParam(), R"({"setMinX": true, "minX": 5, "setMaxX": true, "maxX": 2,
        "setMinY": true, "minY": 1, "setMaxZ": true, "maxZ": -1})"));
    // The result is as if the minimum came first: -10 rises to 5, then the maximum brings it down
    // to 2. Y has only a minimum, so 0 becomes 1; z has only a maximum, so 0 becomes -1.
    for (float x : {-10.0f, 3.0f, 10.0f})
        EXPECT_VEC_NEAR(CameraFor({x, 0, 0}), Vector3(2, 1, -1), 0.0f) << GetParam() << " " << x;
}

TEST_P(CamCameraAxisTest, InactiveOrDestroyedItPassesThePositionUnchanged) {
    BuildScene(Rig(GetParam(), R"({"isActive": false, "setMaxX": true, "maxX": 1})"));
    EXPECT_VEC_NEAR(CameraFor({7, 0, 0}), Vector3(7, 0, 0), 0.0f);
    CamController& controller = *CamController::I();
    // The inactive restriction is subscribed all the same, so isActive affects the result and not
    // the subscription.
    ASSERT_EQ(controller.OnGetTargetPosition.Count(), 1u); // subscribed at its first frame
    DestroyImmediate(Find("Limits"));
    EXPECT_EQ(controller.OnGetTargetPosition.Count(), 0u);
}

TEST_P(CamCameraAxisTest, OutlivingTheControllerItLeavesNothingToCall) {
    BuildScene(Rig(GetParam(), R"({"setMaxX": true, "maxX": 1})"));
    // The restriction subscribes during this frame; without it there would be no subscription to
    // outlive the controller.
    Frames(1);
    DestroyImmediate(Find("Rig"));
    DestroyImmediate(Find("Limits")); // no controller to unsubscribe from: nothing happens
    EXPECT_EQ(CamController::I(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AxisRestrictions, CamCameraAxisTest,
                         ::testing::Values("CamCameraAxis", "CamClampRotationAngle"));

} // namespace
