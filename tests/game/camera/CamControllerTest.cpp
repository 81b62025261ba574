#include <gtest/gtest.h>

#include "camera/CamController.h"
#include "camera/CamControllerMethod.h"
#include "camera/CameraManager.h"
#include "camera/IFollowPosition.h"
#include "camera/IPositionProvider.h"
#include "camera/IRotationProvider.h"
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

class HalfWay : public Behaviour, public Interfaces::IFollowPosition {
public:
    float lastDeltaTime = -1.0f;
    Vector3 GetFollowPosition(Vector3 current, Vector3 desired, float deltaTime) override {
        lastDeltaTime = deltaTime;
        return Vector3::LerpUnclamped(current, desired, 0.5f);
    }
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

class CamControllerTest : public eng::testing::GameTest {
protected:
    CamController& Controller() { return Get<CamController>("Rig"); }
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

    Kestrum::CameraManager& manager = SceneObject::Create("Managers").AddComponent<Kestrum::CameraManager>();
    manager.SwitchToCam(Kestrum::CameraTag::OutGame);
    EXPECT_EQ(controller.ActiveMethod(), &Method("B"));
    manager.SwitchToCam(Kestrum::CameraTag::InGame);
    EXPECT_EQ(controller.ActiveMethod(), &Method("A"));
}

} // namespace
