#include <gtest/gtest.h>

#include <cmath>

#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "core/Time.h"
#include "data/AssetStore.h"
#include "game/player/PlayerRig.h"
#include "input/SyntheticInput.h"
#include "player/PlayerAnimHashes.h"
#include "support/GameFixture.h"
#include "support/TempAssets.h"

using namespace eng;
using eng::testing::PlayerRig;

namespace {

// The player on a flat square with the camera behind it, driven through real touches on the joystick.
class PlayerDrivingTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::testing::TouchJoystick();
    }
    // A surface, a camera and a player standing on the surface with its controls off until Drive().
    PlayerRig Stage(float planeSize, Vector3 at, Vector3 cameraForward = Vector3::Forward()) {
        eng::testing::WalkablePlane(0.0f, planeSize);
        eng::testing::SceneCamera(at - cameraForward * 10.0f + Vector3(0, 5, 0), cameraForward);
        Frames(1); // the plane joins the physics world
        PlayerRig rig = PlayerRig::Make(at);
        rig.player->EnableControls(false);
        Frames(2); // the player starts and finds the surface
        return rig;
    }
    // Puts a finger down and drags it by `offset` pixels (the joystick's radius is 50).
    void Drag(Vector2 offset) {
        if (_finger < 0) {
            _finger = SyntheticInput::FingerDown(_origin);
            Frames(1);
        }
        SyntheticInput::FingerMove(_finger, _origin + offset);
        Frames(2); // the input reaches the joystick, then the next physics step probes with it
    }
    void Lift() {
        SyntheticInput::FingerUp(_finger);
        _finger = -1;
        Frames(1);
    }
    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
        EXPECT_LT(Vector3::Distance(actual, expected), tolerance) << actual << " vs " << expected;
    }

    int _finger = -1;
    Vector2 _origin{200, 200};
};

TEST_F(PlayerDrivingTest, ProbesAheadInTheJoystickDirectionRelativeToScreenUp) {
    PlayerRig rig = Stage(10.0f, Vector3(0, 0.1f, 0));
    Drag({25, 0}); // half right: the probe direction is normalised, the distance is forwardDistance
    ExpectNear(rig.detector->TargetPosition(), Vector3(0.1f, 0, 0));
    EXPECT_EQ(rig.detector->TargetNormal(), Vector3::Up());
    Drag({0, 80}); // past the rim, straight up
    ExpectNear(rig.detector->TargetPosition(), Vector3(0, 0, 0.1f));
    Lift();
    Frames(2);
    ExpectNear(rig.detector->TargetPosition(), Vector3(0, 0, 0.1f)); // the last point ahead stays after lifting
}

TEST_F(PlayerDrivingTest, ScreenUpFollowsTheCamera) {
    PlayerRig rig = Stage(10.0f, Vector3(1, 0.1f, 1), Vector3::Right());
    Drag({0, 50});
    ExpectNear(rig.detector->TargetPosition(), Vector3(1.1f, 0, 1));
    Drag({50, 0}); // right of a camera looking along +x is -z
    ExpectNear(rig.detector->TargetPosition(), Vector3(1, 0, 0.9f));
}

TEST_F(PlayerDrivingTest, ACentredJoystickProbesBelowThePlayerAndAnEdgePullsTheTargetBack) {
    PlayerRig rig = Stage(4.0f, Vector3(1.93f, 0.1f, 0)); // the square ends at x = 2
    Drag({0, 0});
    ExpectNear(rig.detector->TargetPosition(), rig.detector->Position());
    Drag({50, 0}); // 0.1 ahead is off the edge; the next probe, 0.05 ahead, is on it
    ExpectNear(rig.detector->TargetPosition(), Vector3(1.98f, 0, 0));
}

TEST_F(PlayerDrivingTest, OneProbeOrLessNeverLooksAhead) {
    PlayerRig rig = Stage(10.0f, Vector3(0, 0.1f, 0));
    rig.detector->forwardMaxRayCount = 1;
    Drag({50, 0});
    EXPECT_EQ(rig.detector->TargetPosition(), Vector3::Zero());
    EXPECT_EQ(rig.detector->TargetNormal(), Vector3::Up());
}

TEST_F(PlayerDrivingTest, ModelYawsTowardTheJoystickClockwiseFromScreenUp) {
    PlayerRig rig = Stage(10.0f, Vector3(0, 0.1f, 0));
    rig.player->EnableControls(true);
    struct Case {
        Vector2 drag;
        float yaw;
    };
    for (Case c : {Case{{0, -50}, 180.0f}, Case{{-50, 0}, -90.0f}, Case{{50, 0}, 90.0f}, Case{{30, 30}, 45.0f},
                   Case{{0, 0}, 0.0f}}) {
        SCOPED_TRACE(c.yaw);
        Drag(c.drag);
        EXPECT_LT(Quaternion::Angle(rig.model->LocalRotation(), Quaternion::Euler(0, c.yaw, 0)), 1e-2f);
    }
    // Centred: a step of length 0 puts the root exactly on the surface point below.
    EXPECT_EQ(rig.Root().Position(), rig.detector->Position());
}

TEST_F(PlayerDrivingTest, DrivesFromThePointBelowTowardThePointAheadAtSpeedTimesDeflection) {
    PlayerRig rig = Stage(10.0f, Vector3(0, 0.1f, 0));
    rig.movement->speed = 1.0f;
    Drag({50, 0}); // controls off: the joystick moves nothing
    Frames(3);
    EXPECT_EQ(rig.Root().Position(), Vector3(0, 0.1f, 0));
    EXPECT_EQ(rig.model->LocalRotation(), Quaternion::Identity());
    rig.player->EnableControls(true);
    Drag({0, 25}); // half deflection: 0.5 units per second, 0.01 per frame
    const Vector3 p0 = rig.Root().Position();
    Frames(10);
    EXPECT_NEAR(rig.Root().Position().z - p0.z, 0.1f, 1e-4f);
    EXPECT_NEAR(rig.Root().Position().y, 0.0f, 1e-5f) << "placed on the surface afresh every frame";
    EXPECT_NEAR(rig.Root().Position().x, p0.x, 1e-5f);

    // A step longer than the way to the target lands exactly on it (plus the offset, in the root's axes).
    rig.movement->speed = 100.0f;
    rig.movement->offset = Vector3(0, 0.5f, 0);
    Frames(1);
    ExpectNear(rig.Root().Position(), rig.detector->TargetPosition() + Vector3(0, 0.5f, 0));
}

TEST_F(PlayerDrivingTest, RunningAnimationFollowsTheJoystickAndAFrozenFrameKeepsTheLastSpeed) {
    eng::testing::TempAssets assets;
    assets.Write("Animation/Body.controller.json",
                 R"({"parameters": [{"name": "IsRunning", "type": "bool"}, {"name": "RunSpeed", "type": "float"}],
                     "states": [{"name": "Idle"}], "default": "Idle"})");
    PlayerRig rig = Stage(10.0f, Vector3(0, 0.1f, 0));
    Animator* animators[2];
    for (Animator*& animator : animators) {
        animator = &SceneObject::Create("Animated", rig.model).AddComponent<Animator>();
        animator->controller =
            Ref<AnimatorController>(AssetStore::Load<AnimatorController>("Animation/Body.controller.json"));
    }
    rig.animations->animator = Ref<Animator>(animators[0]);
    rig.animations->wheelAnimator = Ref<Animator>(animators[1]);
    rig.animations->baseSpeed = 0.5f;
    rig.movement->speed = 1.0f;

    Drag({0, 0}); // held but not moved: running, at speed 0
    EXPECT_TRUE(rig.animations->IsRunning());
    EXPECT_EQ(rig.animations->RunSpeed(), 0.0f);

    rig.player->EnableControls(true);
    Drag({0, 50}); // 1 unit per second is run speed 2 with a base speed of 0.5
    Frames(3);
    EXPECT_NEAR(rig.animations->RunSpeed(), 2.0f, 1e-3f);
    for (Animator* animator : animators) {
        EXPECT_TRUE(animator->GetBool(Kestrum::PlayerAnimHashes::IsRunning));
        EXPECT_NEAR(animator->GetFloat(Kestrum::PlayerAnimHashes::RunSpeed), 2.0f, 1e-3f);
    }

    Time::SetTimeScale(0.0f); // frames of length 0: no distance in no time
    Frames(3);
    EXPECT_NEAR(rig.animations->RunSpeed(), 2.0f, 1e-3f);
    for (Animator* animator : animators)
        EXPECT_FALSE(std::isnan(animator->GetFloat(Kestrum::PlayerAnimHashes::RunSpeed)));
    Time::SetTimeScale(1.0f);

    Lift();
    EXPECT_FALSE(rig.animations->IsRunning());
    EXPECT_FALSE(animators[1]->GetBool(Kestrum::PlayerAnimHashes::IsRunning));
    EXPECT_NEAR(rig.animations->RunSpeed(), 2.0f, 1e-3f) << "not running: the speed keeps its last value";
}

} // namespace
