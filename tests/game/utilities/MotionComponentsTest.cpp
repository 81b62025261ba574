/*
 * Checks the components that move, turn, scale or clear scene objects, and the two that run at
 * start-up. Some tests call OnFixedUpdate() by hand to isolate the arithmetic of one step; others
 * run whole frames through Steps() or Frames(), so that the engine itself delivers the hooks. The
 * fixed step and the time scale are global settings in Time, which the tests change freely and
 * TearDown() puts back. Build() serves where fields have to be in place before the component's
 * first hooks run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Application.h"
#include "core/ApplicationManager.h"
#include "core/Bootstrap.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/PhysicsManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "support/GameFixture.h"
#include "utilities/CustomGravity.h"
#include "utilities/DestroyChildObjects.h"
#include "utilities/RotateContinuously.h"
#include "utilities/RotationEffect.h"
#include "utilities/ScaleBump.h"
#include "utilities/SinusMovement.h"

using namespace eng;
using namespace Kestrum::_Core;
using namespace Kestrum::_Core::Utilities;

namespace {

class MotionComponentsTest : public eng::testing::GameTest {
protected:
    // Tests here leave the time scale at 0 or the fixed step at 0.25, so both go back to 1 and
    // 0.02 before the base class resets the engine.
    void TearDown() override {
        Time::SetFixedDeltaTime(0.02f);
        Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }
    // A physics step per frame, so each frame's fixed-update hooks run exactly once.
    static void Steps(int count, float step) {
        Time::SetFixedDeltaTime(step);
        Frames(count, step);
    }
};

TEST_F(MotionComponentsTest, CustomGravityScalesTheWorldGravityWhateverTheMass) {
    // Doubling the world's gravity shows that CustomGravity builds on the manager's scale instead
    // of using the plain physics gravity.
    SceneObject::Create("Physics").AddComponent<PhysicsManager>().gravityScale = 2.0f;
    std::vector<Rigidbody*> bodies;
    for (float mass : {1.0f, 10.0f}) {
        SceneObject& ball = SceneObject::Create("Ball");
        ball.AddComponent<SphereCollider>();
        Rigidbody& body = ball.AddComponent<Rigidbody>();
        body.SetMass(mass);
        ball.AddComponent<CustomGravity>();
        bodies.push_back(&body);
    }
    Steps(1, 0.02f); // first frame: own gravity off, scale taken
    const float v0 = bodies[0]->Velocity().y;
    Steps(10, 0.02f);
    // Ten steps of 0.02 s make 0.2 s of falling at twice the gravity: with -9.81 that is a change
    // of about -3.92. The first ball's v0 is the baseline for both, so the heavy ball must also
    // have left the first frame at the same speed.
    const float expected = 2.0f * Physics::Gravity().y * 0.2f;
    for (Rigidbody* body : bodies)
        EXPECT_NEAR(body->Velocity().y - v0, expected, 0.05f);

    for (Rigidbody* body : bodies)
        body->GetSceneObject().GetComponent<CustomGravity>()->SetScale(0.0f);
    // A scale of 0 takes away the acceleration, not the speed already gained, so the ball has to
    // keep this velocity and not stop.
    const float floating = bodies[0]->Velocity().y;
    Steps(10, 0.02f);
    EXPECT_NEAR(bodies[0]->Velocity().y, floating, 1e-4f);
}

TEST_F(MotionComponentsTest, RotationsPerPhysicsStep) {
    auto& turner = SceneObject::Create("Turner").AddComponent<RotateContinuously>();
    // One step must turn the object by the full 90 degrees, so the speed counts degrees per
    // physics step; read as degrees per second, a 0.02 s step would give only 1.8.
    turner.rotationSpeed = {0, 90, 0};
    turner.rotationAxes = {0, 1, 0};
    // Leaves rotationAxes at its default, which must mean no turning even though a speed is set.
    auto& still = SceneObject::Create("Still").AddComponent<RotateContinuously>();
    still.rotationSpeed = {0, 90, 0};
    turner.OnFixedUpdate();
    still.OnFixedUpdate();
    EXPECT_NEAR(Quaternion::Angle(turner.GetTransform().LocalRotation(), Quaternion::Euler({0, 90, 0})), 0, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(still.GetTransform().LocalRotation(), Quaternion::Identity()), 0, 0.01f);

    for (float speed : {100.0f, -100.0f}) {
        auto& spinner = *Build(R"({"objects": [{"name": "Spinner", "components": [
            {"type": "Kestrum::_Core::Utilities::RotationEffect", "fields": {"rotationSpeed": )" +
                               std::to_string(speed) + "}}]}]}")
                             .GetComponent<RotationEffect>();
        std::vector<float> angles;
        // Four steps are enough to pass a full turn: 100, 200, 300, then 400, which wraps to 40.
        // The negative speed mirrors this and ends at -40, not at 320.
        for (int i = 0; i < 4; ++i) {
            spinner.OnFixedUpdate();
            angles.push_back(spinner.Rotation());
        }
        EXPECT_NEAR(Quaternion::Angle(spinner.GetTransform().Rotation(), Quaternion::Euler({0, 0, 40 * speed / 100})),
                    0, 0.01f);
        const float s = speed / 100.0f;
        EXPECT_EQ(angles, (std::vector<float>{100 * s, 200 * s, 300 * s, 40 * s})) << speed;
    }
}

TEST_F(MotionComponentsTest, SinusMovementSwingsAroundItsStartingPlace) {
    for (Vector3 origin : {Vector3(0, 0, 0), Vector3(3, 5, 7)}) {
        // Built inactive, so that the first frame can record the starting place without also
        // moving the object.
        SceneObject& bob = Build(R"({"objects": [{"name": "Bob", "components": [
            {"type": "Kestrum::_Core::Utilities::SinusMovement",
             "fields": {"totalTime": 1, "length": 2, "isActive": false}}]}]})");
        bob.GetTransform().SetLocalPosition(origin);
        auto& sinus = *bob.GetComponent<SinusMovement>();
        Frames(1); // the first frame takes the origin
        sinus.isActive = true;
        // A quarter of totalTime per step samples the sine at its peaks and zero crossings: 1, 0,
        // -1, 0, 1. The peak is 1 for a length of 2, so length spans the whole swing from bottom
        // to top.
        Time::SetFixedDeltaTime(0.25f);
        std::vector<float> ys;
        for (int i = 0; i < 5; ++i) {
            sinus.OnFixedUpdate();
            ys.push_back(bob.GetTransform().LocalPosition().y - origin.y);
            EXPECT_EQ(bob.GetTransform().LocalPosition().x, origin.x);
            EXPECT_EQ(bob.GetTransform().LocalPosition().z, origin.z);
        }
        const std::vector<float> expected{1, 0, -1, 0, 1};
        for (size_t i = 0; i < ys.size(); ++i)
            EXPECT_NEAR(ys[i], expected[i], 1e-5f) << i;

        sinus.isActive = false;
        // The fifth step left the object at its peak, so switching off must freeze it there; a
        // jump back to the origin would fail.
        const Vector3 held = bob.GetTransform().LocalPosition();
        sinus.OnFixedUpdate();
        EXPECT_EQ(bob.GetTransform().LocalPosition(), held);
        DestroyImmediate(bob);
    }
}

TEST_F(MotionComponentsTest, ScaleBumpRunsOnRealTimeAndEndsAtTheCurvesEnd) {
    // The curve is 5 throughout, so a single write by this zero-length bump would show in the
    // scale, which has to stay at one.
    SceneObject& zero = Build(R"({"objects": [{"name": "Zero", "components": [
        {"type": "Kestrum::_GameStateControl::ScaleBump", "fields": {"bumpTime": 0, "bumpOnStart": true,
         "bumpCurve": {"keys": [[0, 5], [1, 5]]}}}]}]})");
    SceneObject& bump = Build(R"({"objects": [{"name": "Bump", "components": [
        {"type": "Kestrum::_GameStateControl::ScaleBump", "fields": {"bumpTime": 0.5, "bumpOnStart": true,
         "bumpCurve": {"preset": "linear", "start": [0, 1], "end": [1, 2]}}}]}]})");
    Time::SetTimeScale(0.0f); // a bump runs while the game is paused
    std::vector<float> scales;
    for (int i = 0; i < 4; ++i) {
        // Each frame adds 0.1875 / 0.5 = 0.375 of the curve. The third would reach 1.125 and is
        // held at 1, which gives the final scale of 2. These fractions are exact in binary, so the
        // scales can be compared without a tolerance.
        Frames(1, 0.1875f);
        scales.push_back(bump.GetTransform().LocalScale().x);
    }
    // Written at 0.375, 0.75 and 1.0 of the curve, then nothing more.
    EXPECT_EQ(scales, (std::vector<float>{1.375f, 1.75f, 2.0f, 2.0f}));
    EXPECT_EQ(zero.GetTransform().LocalScale(), Vector3::One());
}

TEST_F(MotionComponentsTest, ScaleBumpWithoutACurveWarnsAndLeavesTheScale) {
    // Capturing starts before the object is built, so a warning from any of its hooks is counted.
    // Four frames must still give just one.
    LogCapture log;
    SceneObject& bump = Build(R"({"objects": [{"name": "NoCurve", "transform": {"scale": [2, 2, 2]}, "components": [
        {"type": "Kestrum::_GameStateControl::ScaleBump", "fields": {"bumpTime": 0.5, "bumpOnStart": true}}]}]})");
    Frames(4, 0.1875f);
    EXPECT_EQ(bump.GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(log.Count(LogLevel::Warning, "NoCurve (Kestrum::_GameStateControl::ScaleBump).bumpCurve has no keys"), 1);
}

TEST_F(MotionComponentsTest, DestroyChildsRemovesEveryChildAtOnce) {
    SceneObject& parent = SceneObject::Create("Parent");
    for (const char* name : {"A", "B", "C"})
        SceneObject::Create(name, &parent.GetTransform());
    auto& cleaner = SceneObject::Create("Cleaner").AddComponent<DestroyChildObjects>();
    // The cleaner sits on a separate object, so it has to clear the children of the referenced
    // transform and not its own.
    cleaner.parent = Ref<Transform>(parent.GetTransform());
    cleaner.DestroyChilds();
    // No frame runs in between: the children must be gone when the call returns, not at the end of
    // the frame.
    EXPECT_TRUE(parent.GetTransform().Children().empty());
}

TEST_F(MotionComponentsTest, StartUpSetsTheFrameRateAndWaitsOnRealTime) {
    // Starts from a value other than the expected 0, so the check proves that ApplicationManager
    // changed it.
    Application::SetVSyncCount(1);
    Build(R"({"objects": [{"name": "App", "components": [{"type": "Kestrum::_Core::ApplicationManager"}]}]})");
    EXPECT_EQ(Application::VSyncCount(), 0);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    Build(R"({"objects": [{"name": "App30", "components": [
        {"type": "Kestrum::_Core::ApplicationManager", "fields": {"targetFrameRate": 30}}]}]})");
    EXPECT_EQ(Application::TargetFrameRate(), 30);

    auto& boot = SceneObject::Create("Boot").AddComponent<Bootstrap>();
    // With game time stopped, only real time can end the wait: it must still be going after two
    // frames of 0.1 s and be over after five.
    Time::SetTimeScale(0.0f);
    Frames(2, 0.1f);
    EXPECT_FALSE(boot.Done());
    Frames(3, 0.1f);
    EXPECT_TRUE(boot.Done());
}

} // namespace
