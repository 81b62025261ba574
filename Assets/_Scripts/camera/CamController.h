#pragma once

#include <string>
#include <vector>

#include "camera/CamControllerMethod.h"
#include "camera/CameraPositionEvent.h"
#include "camera/UpdateMethod.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "framework/Singleton.h"
#include "math/Vector3.h"
#include "render/Camera.h"

namespace Kestrum::_CameraSystem {

/// Drives the camera on its own scene object toward the pose of the active camera method, in the one update
/// phase chosen on it. Switching the active method is how the game changes camera. The first controller is the
/// one instance (`CamController::I()`); it also publishes the scene camera.
class CamController : public Kestrum::_Core::Helpers::Singleton<CamController> {
public:
    /// A restriction of the desired position: takes it and returns the position to use in its place.
    using CameraPositionHandler = CameraPositionEvent::Handler;

    /// The camera component on the first controller's own object, taken at its creation; null when absent.
    static eng::Camera* MainCamera() { return _mainCamera.Get(); }

    /// The method that drives the camera; null before creation or when the controller has no method.
    CamControllerMethod* ActiveMethod() const { return _activeMethod.Get(); }
    /// The methods in index order.
    const std::vector<eng::Ref<CamControllerMethod>>& Methods() const { return cameraControllerMethods; }

    /// While true the controller leaves the camera alone (another party moves it).
    bool isCameraMovementOverriden = false;
    /// While false the controller leaves the camera alone.
    bool canMove = true;
    /// Stored for scenes and scripts; the drive steps do not read it.
    eng::Vector3 positionOffset;
    /// Stored for scenes and scripts; the drive steps do not read it.
    eng::Vector3 rotationOffset;

    /// Restrictions of the desired position, applied in subscription order, each to the previous one's result,
    /// wherever the controller uses the desired position.
    CameraPositionEvent OnGetTargetPosition;

    /// Registers the instance, takes the camera, fills the method list if the scene left it empty, and numbers
    /// the methods. A second controller destroys its own component and publishes nothing.
    void OnCreate() override;
    /// Drives the camera when the update method is Update.
    void OnUpdate() override;
    /// Drives the camera when the update method is FixedUpdate.
    void OnFixedUpdate() override;
    /// Drives the camera when the update method is LateUpdate.
    void OnLateUpdate() override;

    /// Numbers the methods, lets each look up its providers, and makes method 0 active.
    void InitializeMethods();
    /// Activates the method at `index`, clamped to the list.
    void SwitchMethod(int index);
    /// Activates the first method whose tag is `tag` (exact match); nothing changes when there is none or it has
    /// been destroyed (a destroyed method keeps the tag it had when the methods were set up).
    void SwitchMethod(const std::string& tag);
    /// Activates the next method, wrapping around.
    void NextMethod();
    /// Activates the previous method, wrapping around.
    void PreviousMethod();

    /// Puts the camera at the active method's desired position (after the position handlers) at once.
    void GoToDesiredPositionImmediately();
    /// Turns the camera to the active method's desired rotation at once.
    void GoToDesiredRotationImmediately();

    static void Reflect(eng::TypeBuilder<CamController>& type);

private:
    void Drive(float deltaTime);
    bool CanDrivePosition(CamControllerMethod& method);
    bool CanDriveRotation(CamControllerMethod& method);
    static bool FirstReport(std::vector<eng::Ref<CamControllerMethod>>& reported, CamControllerMethod& method);

    static inline eng::Ref<eng::Camera> _mainCamera;

    Kestrum::_Core::Helpers::UpdateMethod updateMethod = Kestrum::_Core::Helpers::UpdateMethod::LateUpdate;
    bool updatePosition = false;
    bool updateRotation = false;
    std::vector<eng::Ref<CamControllerMethod>> cameraControllerMethods;
    eng::Ref<CamControllerMethod> _activeMethod;

    // Each configuration fault is reported once, not on every frame it persists.
    bool _reportedNoMethod = false;
    std::vector<eng::Ref<CamControllerMethod>> _reportedNoPositionProvider;
    std::vector<eng::Ref<CamControllerMethod>> _reportedNoRotationProvider;
    // Each method's tag as it was when the methods were set up, so a destroyed one still counts as its tag.
    std::vector<std::string> _methodTags;
};

} // namespace Kestrum::_CameraSystem
