/*
 * Checks the camera controller end to end: small scenes are built from JSON, stub providers and
 * follow strategies feed the methods known numbers, frames are run, and the rig's transform is
 * compared with hand-worked positions. A position goes from the target provider through the offset
 * and the controller's handlers, then either through the follow strategy or straight to the
 * camera. Components added after a scene is built take part only once InitializeMethods has run
 * again, so most tests call it before the first frame. The controller is published through a
 * static accessor and the time scale is global, so cases within one test reset the engine between
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "camera/CamController.h"
#include "camera/CamControllerMethod.h"
#include "camera/CameraManager.h"
#include "camera/IFollowPosition.h"
#include "camera/IPositionOffsetProvider.h"
#include "camera/IPositionProvider.h"
#include "camera/IRotationOffsetProvider.h"
#include "camera/IRotationProvider.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Time.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

// Providers as small as the rules under test need; the real ones are tested on their own.
class FixedPosition : public Behaviour, public Interfaces::IPositionProvider {
public:
    Vector3 position;
    Vector3 GetTargetPosition() override { return position; }
};

class FixedRotation : public Behaviour, public Interfaces::IRotationProvider {
public:
    Quaternion rotation = Quaternion::Identity();
    Quaternion GetTargetRotation() override { return rotation; }
};

class FixedPositionOffset : public Behaviour, public Interfaces::IPositionOffsetProvider {
public:
    Vector3 offset;
    Vector3 GetPositionOffset() override { return offset; }
};

class FixedRotationOffset : public Behaviour, public Interfaces::IRotationOffsetProvider {
public:
    Quaternion offset = Quaternion::Identity();
    Quaternion GetRotationOffset() override { return offset; }
};

// Covers half the remaining way per call, at any step, and remembers what it was given.
class HalfWay : public Behaviour, public Interfaces::IFollowPosition {
public:
    // Counts calls since a test last cleared it, which is how the phase test tells one call per
    // frame from two.
    int calls = 0;
    // Starts at a value no real step has, so a strategy that was never called cannot pass for one
    // given a step of 0.
    float lastDeltaTime = -1.0f;
    Vector3 lastDesired;
    Vector3 GetFollowPosition(Vector3 current, Vector3 desired, float deltaTime) override {
        ++calls;
        lastDeltaTime = deltaTime;
        lastDesired = desired;
        // Leaving the step out of the sum keeps expected positions exact whatever the frame
        // length: toward x = 10 the camera goes 2, 6, 8.
        return Vector3::LerpUnclamped(current, desired, 0.5f);
    }
};

// Moves at one unit per second: still while no time passes.
class UnitSpeed : public Behaviour, public Interfaces::IFollowPosition {
public:
    Vector3 GetFollowPosition(Vector3 current, Vector3 desired, float deltaTime) override {
        // The step serves directly as the greatest distance, so 0.1 s moves 0.1 units and a step
        // of 0 returns the current position.
        return Vector3::MoveTowards(current, desired, deltaTime);
    }
};

// A restriction handler as the restriction components subscribe them.
class Shift : public Behaviour {
public:
    Vector3 by;
    Vector3 Apply(Vector3 desired) { return desired + by; }
};

// A rig as scenes build it: the controller and its camera on one object, three methods below it.
constexpr const char* kRig = R"([
  {"name": "Rig", "components": [
     {"type": "Camera"},
     {"type": "Kestrum::_CameraSystem::CamController", "fields": {"updatePosition": true, "updateRotation": true}}],
   "children": [
     {"name": "A", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod", "fields": {"tag": "InGame"}}]},
     {"name": "B", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod", "fields": {"tag": "OutGame"}}]},
     {"name": "C", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod", "fields": {"tag": "InGame"}}]}]}
])";

// A rig whose controller is driven in the phase given, with one method aiming at (10, 0, 0).
std::string DrivenRig(const char* updateMethod, bool position = true, bool rotation = false) {
    // The method sits on the controller's own object, so providers added to "Rig" belong to it.
    // The phase name is pasted in as a JSON string and the two flags as bare JSON booleans.
    return std::string(R"([{"name": "Rig", "components": [{"type": "Kestrum::_CameraSystem::CamController",
        "fields": {"updateMethod": ")") +
           updateMethod + R"(", "updatePosition": )" + (position ? "true" : "false") + R"(, "updateRotation": )" +
           (rotation ? "true" : "false") + R"(}},
        {"type": "Kestrum::_CameraSystem::CamControllerMethod", "fields": {"tag": "InGame"}}]}])";
}

// Looks components up by path on each call instead of keeping references, since several tests
// reset the engine and build a new rig midway.
class CamControllerTest : public eng::testing::GameTest {
protected:
    void TearDown() override {
        // The time scale is global, so a test that leaves it at 0 would freeze the frames of the
        // tests after it.
        Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }
    // Gives the rig's own method a target at (10, 0, 0) and the strategy T, then lets the controller look again.
    template <class T>
    T& AimRig(Vector3 target = {10, 0, 0}) {
        SceneObject& rig = Find("Rig");
        rig.AddComponent<FixedPosition>().position = target;
        T& strategy = rig.AddComponent<T>();
        // The scene was built before these components existed, so the methods have to be gathered
        // again before the controller uses them.
        Controller().InitializeMethods();
        return strategy;
    }

    CamController& Controller() { return Get<CamController>("Rig"); }
    // Prefixes the name with "Rig/", so it reaches methods on children of the rig. The one
    // DrivenRig builds sits on the rig itself and is read through ActiveMethod instead.
    CamControllerMethod& Method(const char* name) { return Get<CamControllerMethod>(std::string("Rig/") + name); }
};

TEST_F(CamControllerTest, NumbersTheMethodsOfAnEmptyListInHierarchyOrderAndPublishesTheCamera) {
    BuildScene(kRig);
    CamController& controller = Controller();
    ASSERT_EQ(CamController::I(), &controller);
    EXPECT_EQ(CamController::MainCamera(), Find("Rig").GetComponent<Camera>());
    ASSERT_EQ(controller.Methods().size(), 3u);
    EXPECT_EQ(controller.ActiveMethod(), &Method("A"));
    EXPECT_EQ(Method("A").Index(), 0);
    EXPECT_EQ(Method("B").Index(), 1);
    EXPECT_EQ(Method("C").Index(), 2);
}

TEST_F(CamControllerTest, SwitchesByClampedIndexWrappingStepsTagAndCameraTag) {
    BuildScene(kRig);
    CamController& controller = Controller();
    // With three methods the valid indices are 0 to 2: -3 is clamped to 0 and 99 to 2. Stepping
    // wraps instead, so next from 2 gives 0 and previous from 0 gives 2.
    controller.SwitchMethod(-3);
    EXPECT_EQ(controller.ActiveMethod(), &Method("A"));
    controller.SwitchMethod(99);
    EXPECT_EQ(controller.ActiveMethod(), &Method("C"));
    controller.NextMethod();
    EXPECT_EQ(controller.ActiveMethod(), &Method("A"));
    controller.PreviousMethod();
    EXPECT_EQ(controller.ActiveMethod(), &Method("C"));

    controller.SwitchMethod(std::string("OutGame"));
    EXPECT_EQ(controller.ActiveMethod(), &Method("B"));
    controller.SwitchMethod(std::string("InGame")); // two carry it: the earlier one wins
    EXPECT_EQ(controller.ActiveMethod(), &Method("A"));
    controller.SwitchMethod(std::string("ingame")); // case counts; no match leaves the method
    controller.SwitchMethod(std::string("Nowhere"));
    EXPECT_EQ(controller.ActiveMethod(), &Method("A"));

    // The manager is created after the controller and is given no reference to it, yet its camera
    // tags select the method whose text tag has the same name.
    Kestrum::CameraManager& manager = SceneObject::Create("Managers").AddComponent<Kestrum::CameraManager>();
    manager.SwitchToCam(Kestrum::CameraTag::OutGame);
    EXPECT_EQ(controller.ActiveMethod(), &Method("B"));
    manager.SwitchToCam(Kestrum::CameraTag::InGame);
    EXPECT_EQ(controller.ActiveMethod(), &Method("A"));

    // The first method with the tag has gone: the switch finds it gone and the active method stays, rather than
    // the next one with that tag taking over.
    controller.SwitchMethod(std::string("OutGame"));
    // B is active at this point, so staying on B can be told apart both from a switch to the
    // destroyed A and from a fall through to C, which also carries "InGame".
    CamControllerMethod& c = Method("C");
    DestroyImmediate(Method("A"));
    controller.SwitchMethod(std::string("InGame"));
    EXPECT_EQ(controller.ActiveMethod(), &Method("B"));
    EXPECT_NE(controller.ActiveMethod(), &c);
}

TEST_F(CamControllerTest, DrivesOnlyInTheChosenPhaseWithThatPhasesStep) {
    struct Case {
        const char* updateMethod;
        int callsPerFrame;
        float deltaTime;
    };
    // A frame of 0.04 s holds two physics steps of 0.02 s.
    for (const Case& c : {Case{"Update", 1, 0.04f}, Case{"FixedUpdate", 2, 0.02f}, Case{"LateUpdate", 1, 0.04f}}) {
        // Without a reset the controller of the previous case would still be the published one,
        // and the new rig's controller would remove itself as a second one.
        ResetEngine();
        BuildScene(DrivenRig(c.updateMethod));
        HalfWay& follow = AimRig<HalfWay>();
        Frames(1, 0.04f);
        // The calls of the first frame are dropped, so the count below covers exactly one later
        // frame.
        follow.calls = 0;
        Frames(1, 0.04f);
        EXPECT_EQ(follow.calls, c.callsPerFrame) << c.updateMethod;
        EXPECT_FLOAT_EQ(follow.lastDeltaTime, c.deltaTime) << c.updateMethod;
    }
}

TEST_F(CamControllerTest, AtTimeScaleZeroPacedFollowingHoldsStillWhileSnappingStillSnaps) {
    BuildScene(DrivenRig("LateUpdate"));
    AimRig<UnitSpeed>();
    Time::SetTimeScale(0.0f);
    // If the strategy were given unscaled time, three frames of 0.1 s would carry the camera 0.3
    // units, far beyond the tolerance below.
    Frames(3, 0.1f);
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3::Zero(), 1e-6f);

    ResetEngine();
    BuildScene(DrivenRig("Update"));
    // AimRig is not used here because it would add a strategy. Without one the controller sets the
    // desired position directly, which does not depend on elapsed time.
    Find("Rig").AddComponent<FixedPosition>().position = {10, 0, 0};
    Controller().InitializeMethods();
    Time::SetTimeScale(0.0f);
    Frames(1, 0.1f);
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(10, 0, 0), 1e-6f);
}

TEST_F(CamControllerTest, SwitchesOffWithCanMoveAndOverrideButStillGoesToTheDesiredPoseOnRequest) {
    BuildScene(DrivenRig("LateUpdate", true, true));
    SceneObject& rig = Find("Rig");
    rig.AddComponent<FixedPosition>().position = {10, 0, 0};
    rig.AddComponent<FixedRotation>().rotation = Quaternion::Euler(0, 90, 0);
    CamController& controller = Controller();
    controller.InitializeMethods();

    // The two switches are tried one after the other: canMove is back to true before the override
    // is set, so the second pair of frames is held by the override alone.
    controller.canMove = false;
    Frames(2);
    controller.canMove = true;
    controller.isCameraMovementOverriden = true;
    Frames(2);
    EXPECT_VEC_NEAR(rig.GetTransform().Position(), Vector3::Zero(), 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(rig.GetTransform().Rotation(), Quaternion::Identity()), 0.0f, 1e-3f);

    // The override is still set here, so these requests show that it stops the per-frame driving
    // but not an explicit jump. Position and rotation are requested separately.
    controller.GoToDesiredPositionImmediately();
    EXPECT_VEC_NEAR(rig.GetTransform().Position(), Vector3(10, 0, 0), 1e-6f);
    controller.GoToDesiredRotationImmediately();
    EXPECT_NEAR(Quaternion::Angle(rig.GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 1e-3f);
}

TEST_F(CamControllerTest, DrivingOnlyThePositionNeedsNoRotationProviderAndLeavesTheRotation) {
    BuildScene(DrivenRig("LateUpdate", true, false));
    SceneObject& rig = Find("Rig");
    rig.GetTransform().SetRotation(Quaternion::Euler(0, 30, 0));
    rig.AddComponent<FixedPosition>().position = {1, 2, 3};
    Controller().InitializeMethods();
    // Opened just before the frames, so it counts errors from driving. None may appear, because a
    // missing rotation provider matters only when the rotation is driven.
    LogCapture log;
    Frames(2);
    EXPECT_VEC_NEAR(rig.GetTransform().Position(), Vector3(1, 2, 3), 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(rig.GetTransform().Rotation(), Quaternion::Euler(0, 30, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CamControllerTest, AimsAtTargetPlusOffsetAndTurnsTheOffsetWithinTheTargetRotation) {
    BuildScene(DrivenRig("LateUpdate", true, true));
    SceneObject& rig = Find("Rig");
    rig.AddComponent<FixedPosition>().position = {1, 0, 0};
    rig.AddComponent<FixedRotation>().rotation = Quaternion::Euler(0, 90, 0);
    CamController& controller = Controller();
    controller.InitializeMethods();
    CamControllerMethod& method = *controller.ActiveMethod();
    // With no offset provider on the object the target's position and rotation come through
    // unchanged.
    EXPECT_VEC_NEAR(method.GetDesiredPosition(), Vector3(1, 0, 0), 0.0f);
    EXPECT_EQ(method.GetDesiredRotation(), Quaternion::Euler(0, 90, 0));

    rig.AddComponent<FixedPositionOffset>().offset = {0, 2, -3};
    rig.AddComponent<FixedRotationOffset>().offset = Quaternion::Euler(30, 0, 0);
    // The offset providers are picked up by this second pass. The method reference taken above
    // stays good because the component itself is kept.
    controller.InitializeMethods();
    // The position offset is added in world axes: (1, 0, 0) + (0, 2, -3) = (1, 2, -3). Turned by
    // the target's 90 degrees of yaw it would have given (-2, 2, 0).
    EXPECT_VEC_NEAR(method.GetDesiredPosition(), Vector3(1, 2, -3), 0.0f);
    // Target on the left: the camera first pitches by the offset, then the pitched view turns with the target.
    Quaternion expected = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(30, 0, 0);
    EXPECT_EQ(method.GetDesiredRotation(), expected);
    // Pitching forward by 30 degrees gives about (0, -0.5, 0.87), and the yaw of 90 degrees then
    // turns that to (0.87, -0.5, 0). With the factors swapped the result would be (1, 0, 0),
    // level, and the check on y would fail.
    Vector3 forward = method.GetDesiredRotation() * Vector3::Forward();
    EXPECT_GT(forward.x, 0.8f); // looks along +x, tipped down
    EXPECT_LT(forward.y, -0.4f);
    Frames(1);
    EXPECT_VEC_NEAR(rig.GetTransform().Position(), Vector3(1, 2, -3), 1e-6f);
}

TEST_F(CamControllerTest, ANewMethodTakesTheCameraOnFromWhereItIsUnderItsOwnStrategy) {
    BuildScene(R"([{"name": "Rig", "components": [{"type": "Kestrum::_CameraSystem::CamController",
        "fields": {"updatePosition": true}}], "children": [
        {"name": "Near", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod"}]},
        {"name": "Far", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod"}]}]}])");
    // The methods sit below the controller at zero offset, carried along with the camera.
    Find("Rig/Near").AddComponent<FixedPosition>().position = {2, 0, 0};
    Find("Rig/Far").AddComponent<FixedPosition>().position = {10, 0, 0};
    // Only Far gets a strategy, so the change from snapping to gradual movement shows that the
    // strategy belongs to the active method and not to the controller.
    Find("Rig/Far").AddComponent<HalfWay>();
    CamController& controller = Controller();
    controller.InitializeMethods();
    Frames(1);
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(2, 0, 0), 1e-6f); // no strategy: snaps
    controller.NextMethod();
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(2, 0, 0), 1e-6f); // switching moves nothing
    // Half the way from 2 to 10 is 6, and half the way from 6 is 8. Had the new method started
    // from the origin, the first frame would have ended at 5.
    Frames(1);
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(6, 0, 0), 1e-5f);
    Frames(1);
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(8, 0, 0), 1e-5f);
}

TEST_F(CamControllerTest, PassesTheDesiredPositionThroughItsHandlersInSubscriptionOrder) {
    BuildScene(DrivenRig("LateUpdate"));
    HalfWay& follow = AimRig<HalfWay>({10, 0, 0});
    CamController& controller = Controller();
    SceneObject& restrictions = SceneObject::Create("Restrictions");
    Shift& up = restrictions.AddComponent<Shift>();
    up.by = {0, 4, 0};
    // Subscribing with the component as owner lets the controller notice when it is destroyed. The
    // lambda below has no owner and is removed through the id it returns.
    controller.OnGetTargetPosition.Subscribe(&up, &Shift::Apply);
    // The second handler receives the first one's result.
    uint64_t clamp = controller.OnGetTargetPosition.Subscribe(
        [](Vector3 p) { return Vector3(std::min(p.x, 6.0f), std::min(p.y, 3.0f), p.z); });

    // The target (10, 0, 0) is shifted to (10, 4, 0) and then clamped to (6, 3, 0), and the
    // strategy covers half of that. In the opposite order the shift would come last and y would be
    // 4.
    Frames(1);
    EXPECT_VEC_NEAR(follow.lastDesired, Vector3(6, 3, 0), 0.0f); // before the follow strategy
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(3, 1.5f, 0), 1e-6f);

    // The request runs the handlers but leaves out the strategy: with it the camera would stop at
    // (4.5, 2.25, 0), halfway to the restricted position.
    controller.GoToDesiredPositionImmediately();
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(6, 3, 0), 0.0f);

    // With the clamp gone only the shift remains, giving (10, 4, 0).
    controller.OnGetTargetPosition.Unsubscribe(clamp);
    controller.GoToDesiredPositionImmediately();
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(10, 4, 0), 0.0f);

    // A handler whose component has gone is skipped; with none left the position passes unchanged.
    DestroyImmediate(up);
    controller.GoToDesiredPositionImmediately();
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(10, 0, 0), 0.0f);
}

TEST_F(CamControllerTest, AControllerWithoutMethodsReportsOnceAndLeavesTheCamera) {
    // Opened before the scene is built, so a report made during the build is counted as well.
    LogCapture log;
    BuildScene(R"([{"name": "Rig", "transform": {"position": [1, 2, 3]}, "components": [
        {"type": "Kestrum::_CameraSystem::CamController", "fields": {"updatePosition": true, "updateRotation": true}}]}])");
    CamController& controller = Controller();
    // Five frames, one jump and two switches all meet the empty list. Together they may log a
    // single error, and with no index to wrap or clamp to, the active method stays null.
    Frames(5);
    controller.GoToDesiredPositionImmediately();
    controller.NextMethod();
    controller.SwitchMethod(1);
    EXPECT_EQ(controller.ActiveMethod(), nullptr);
    EXPECT_VEC_NEAR(Find("Rig").GetTransform().Position(), Vector3(1, 2, 3), 0.0f);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The message starts with the object's name, so the rig at fault can be found in a larger
    // scene.
    EXPECT_EQ(log.Count(LogLevel::Error, "Rig: "), 1);
}

TEST_F(CamControllerTest, AMethodWithoutTheProviderADrivenStepNeedsIsReportedOnceAndLeftAlone) {
    BuildScene(DrivenRig("LateUpdate", true, true));
    SceneObject& rig = Find("Rig");
    rig.GetTransform().SetPosition({1, 2, 3});
    // The two halves of the pose are independent: the missing position provider leaves the
    // position alone, while the rotation is still driven to 90 degrees.
    rig.AddComponent<FixedRotation>().rotation = Quaternion::Euler(0, 90, 0); // rotation only
    Controller().InitializeMethods();
    LogCapture log;
    Frames(10);
    // The explicit request lacks the same provider as the ten frames before it and must not add a
    // second report.
    Controller().GoToDesiredPositionImmediately();
    EXPECT_VEC_NEAR(rig.GetTransform().Position(), Vector3(1, 2, 3), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(rig.GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 1e-3f);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Rig: the camera method has no position provider"), 1);
}

TEST_F(CamControllerTest, ASecondControllerPublishesNothingAndGoes) {
    BuildScene(kRig);
    CamController& first = Controller();
    // Building again without a reset adds to the running scene, so both controllers exist for a
    // moment.
    BuildScene(R"([{"name": "Other", "components": [{"type": "Camera"},
        {"type": "Kestrum::_CameraSystem::CamController"}]}])");
    // A frame passes before the checks, so the second controller may go at once or at the end of
    // the frame. Its object stays, since Find("Other") is still used below.
    Frames(1);
    EXPECT_EQ(CamController::I(), &first);
    EXPECT_EQ(CamController::MainCamera(), Find("Rig").GetComponent<Camera>());
    EXPECT_EQ(Find("Other").GetComponent<CamController>(), nullptr);
}

TEST_F(CamControllerTest, KeepsTheSceneListInItsOwnOrder) {
    BuildScene(R"([{"name": "Rig", "components": [{"type": "Kestrum::_CameraSystem::CamController",
        "fields": {"cameraControllerMethods": [{"object": "Rig/C"}, {"object": "Rig/A"}]}}], "children": [
        {"name": "A", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod"}]},
        {"name": "B", "active": false, "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod"}]},
        {"name": "C", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod"}]}]}])");
    CamController& controller = Controller();
    // A list given by the scene is neither filled up from the children nor sorted: two entries
    // stay two, and the indices follow the list (C is 0, A is 1) although A comes first in the
    // hierarchy.
    ASSERT_EQ(controller.Methods().size(), 2u);
    EXPECT_EQ(controller.ActiveMethod(), &Method("C"));
    EXPECT_EQ(Method("C").Index(), 0);
    EXPECT_EQ(Method("A").Index(), 1);
}

TEST_F(CamControllerTest, LeavesInactiveDescendantsOutOfAnEmptyList) {
    BuildScene(R"([{"name": "Rig", "components": [{"type": "Kestrum::_CameraSystem::CamController"}], "children": [
        {"name": "A", "active": false, "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod"}]},
        {"name": "B", "children": [
           {"name": "Deep", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod"}]}]},
        {"name": "C", "components": [{"type": "Kestrum::_CameraSystem::CamControllerMethod"}]}]}])");
    CamController& controller = Controller();
    // The search goes below direct children and takes them depth first: Deep, a grandchild under
    // B, comes before C. A is inactive and left out, and B carries no method of its own.
    ASSERT_EQ(controller.Methods().size(), 2u);
    EXPECT_EQ(controller.Methods()[0].Get(), &Get<CamControllerMethod>("Rig/B/Deep"));
    EXPECT_EQ(controller.Methods()[1].Get(), &Method("C"));
}

} // namespace
