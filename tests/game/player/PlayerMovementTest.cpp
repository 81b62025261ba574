#include <gtest/gtest.h>

#include "core/Log.h"
#include "game/player/PlayerRig.h"
#include "support/GameFixture.h"

using namespace eng;
using eng::testing::PlayerRig;

namespace {

using PlayerMovementTest = eng::testing::GameTest;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 2e-3f) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance) << actual << " vs " << expected;
}

TEST_F(PlayerMovementTest, RootTakesTheSurfaceNormalAsUpAndScreenUpOnTheSurfaceAsForwardUpsideDownToo) {
    const float radius = 2.0f;
    eng::testing::WalkableSphere(Vector3::Zero(), radius);
    eng::testing::SceneCamera(Vector3(0, 0, -10), Vector3::Forward()); // screen-up is +z
    Frames(1); // a new collider joins the physics world at the next step
    struct Case {
        const char* where;
        Vector3 outward;
        Vector3 forward;
    };
    const float h = 0.70710678f;
    for (Case c :
         {Case{"top", Vector3::Up(), Vector3::Forward()}, Case{"right side", Vector3::Right(), Vector3::Forward()},
          Case{"upper back", Vector3(0, h, h), Vector3(0, -h, h)},
          Case{"lower back", Vector3(0, -h, h), Vector3(0, h, h)},
          Case{"bottom, upside down", Vector3::Down(), Vector3::Forward()}}) {
        SCOPED_TRACE(c.where);
        PlayerRig rig =
            PlayerRig::Make(c.outward * (radius + 0.05f), Quaternion::FromToRotation(Vector3::Up(), c.outward));
        rig.movement->rotationSpeed = 1e6f; // turn all the way in one frame
        // As after a level is set up: controls off until the detector has found the surface.
        rig.player->EnableControls(false);
        Frames(2);
        rig.player->EnableControls(true);
        Frames(1);
        // The sphere is made of flat faces, so the normal found is the face's: within a couple of degrees of
        // the radial direction, and exactly what the root lines up with.
        const Vector3 normal = rig.detector->Normal();
        ExpectNear(normal, c.outward, 0.05f);
        ExpectNear(rig.player->TargetForward(), c.forward, 0.05f);
        ExpectNear(rig.Root().Up(), normal, 1e-4f);
        ExpectNear(rig.Root().Forward(), rig.player->TargetForward(), 1e-4f);
        ExpectNear(rig.player->CurrentForward(), rig.player->TargetForward(), 1e-4f);
        EXPECT_EQ(rig.Root().Position(), c.outward * (radius + 0.05f)) << "no joystick held: the root stays put";
        Destroy(rig.player->GetSceneObject());
        Frames(1);
    }
}

TEST_F(PlayerMovementTest, CameraAlongTheNormalGivesNoForwardAndTheIdentityTarget) {
    eng::testing::WalkablePlane(0.0f, 10.0f);
    eng::testing::SceneCamera(Vector3(0, 10, 0), Vector3::Down());
    Frames(1);
    PlayerRig rig = PlayerRig::Make(Vector3(0, 0.1f, 0), Quaternion::Euler(0, 40, 0));
    Frames(1);
    EXPECT_EQ(rig.player->TargetForward(), Vector3::Zero());
    EXPECT_EQ(rig.movement->TargetRotation(), Quaternion::Identity());
}

TEST_F(PlayerMovementTest, TurnsAtMostRotationSpeedDegreesPerSecondAndSnapsWhenClose) {
    eng::testing::WalkablePlane(0.0f, 10.0f);
    eng::testing::SceneCamera(Vector3(-10, 1, 0), Vector3::Right()); // screen-up is +x: a quarter turn away
    Frames(1);
    PlayerRig rig = PlayerRig::Make(Vector3(0, 0.1f, 0));
    Frames(1);
    const Quaternion target = rig.movement->TargetRotation();
    EXPECT_NEAR(Quaternion::Angle(rig.Root().Rotation(), target), 90.0f - 10.0f * 0.02f, 1e-2f);
    Frames(10);
    EXPECT_NEAR(Quaternion::Angle(rig.Root().Rotation(), target), 90.0f - 10.0f * 0.02f * 11, 1e-2f);

    rig.Root().SetRotation(Quaternion::Euler(0, 89.95f, 0)); // within 0.16 degrees of the target
    Frames(1);
    EXPECT_EQ(rig.Root().Rotation(), target);
}

TEST_F(PlayerMovementTest, WithControlsOffTheFrameDoesNothing) {
    eng::testing::WalkablePlane(0.0f, 10.0f);
    eng::testing::SceneCamera(Vector3(-10, 1, 0), Vector3::Right());
    Frames(1);
    PlayerRig rig = PlayerRig::Make(Vector3(0, 0.1f, 0));
    rig.player->EnableControls(false);
    Frames(3);
    EXPECT_EQ(rig.Root().Rotation(), Quaternion::Identity());
    EXPECT_EQ(rig.movement->TargetRotation(), Quaternion()) << "all zeros until the first frame with controls on";
    rig.player->EnableControls(true);
    Frames(1);
    EXPECT_NE(rig.Root().Rotation(), Quaternion::Identity());
}

} // namespace
