/*
 * Checks the rotation that turns a camera at the origin toward a target, with and without tilt. A
 * small JSON scene is built for each target position, and the rotation is read straight from the
 * component without running a frame.
 */
#include <gtest/gtest.h>

#include "camera/CamLookAtTarget.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

// The method object gets no transform of its own, so the target's position is also its offset from
// the camera.
std::string Scene(Vector3 target, bool allowTilt) {
    return "[{\"name\": \"Target\", \"transform\": {\"position\": [" + std::to_string(target.x) + ", " +
           std::to_string(target.y) + ", " + std::to_string(target.z) +
           "]}}, {\"name\": \"Method\", \"components\": [{\"type\": \"Kestrum::_CameraSystem::CamLookAtTarget\", "
           "\"fields\": {\"target\": {\"object\": \"Target\"}, \"allowTilt\": " +
           (allowTilt ? "true" : "false") + "}}]}]";
}

using CamLookAtTargetTest = eng::testing::GameTest;

TEST_F(CamLookAtTargetTest, WithoutTiltStaysLevelHoweverHighTheTargetStands) {
    for (float height : {0.0f, 5.0f, 500.0f, -50.0f}) {
        // The loop builds objects with the same names again, so the previous scene has to go
        // before Find looks them up.
        ResetEngine();
        BuildScene(Scene({10, height, 0}, false));
        Quaternion look = Get<CamLookAtTarget>("Method").GetTargetRotation();
        EXPECT_VEC_NEAR(look * Vector3::Forward(), Vector3(1, 0, 0), 1e-5f) << height;
        // Checking up as well as forward rules out a roll about the line of sight.
        EXPECT_VEC_NEAR(look * Vector3::Up(), Vector3(0, 1, 0), 1e-5f) << height;
    }
}

TEST_F(CamLookAtTargetTest, WithTiltLooksStraightAtTheTarget) {
    BuildScene(Scene({10, 10, 0}, true));
    Vector3 forward = Get<CamLookAtTarget>("Method").GetTargetRotation() * Vector3::Forward();
    EXPECT_VEC_NEAR(forward, Vector3(1, 1, 0).Normalized(), 1e-5f);
}

TEST_F(CamLookAtTargetTest, ATargetStraightAboveOrOnTheCameraGivesNoTurn) {
    // Without tilt the height does not count, so both targets leave no horizontal direction to
    // look in.
    for (Vector3 target : {Vector3(0, 10, 0), Vector3(0, 0, 0)}) {
        ResetEngine();
        BuildScene(Scene(target, false));
        EXPECT_EQ(Get<CamLookAtTarget>("Method").GetTargetRotation(), Quaternion::Identity()) << target;
    }
}

} // namespace
