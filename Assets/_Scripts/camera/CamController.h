#pragma once

#include "core/Object.h"
#include "framework/Singleton.h"
#include "render/Camera.h"

namespace Kestrum::_CameraSystem {

/// The modular camera controller; publishes the scene camera.
class CamController : public Kestrum::_Core::Helpers::Singleton<CamController> {
public:
    /// The scene camera: the camera component on the controller's own object, or null.
    static eng::Camera* MainCamera() { return _mainCamera.Get(); }

    void OnCreate() override {
        Singleton<CamController>::OnCreate();
        if (IsTheInstance()) _mainCamera = eng::Ref<eng::Camera>(GetComponent<eng::Camera>());
    }

private:
    static inline eng::Ref<eng::Camera> _mainCamera;
};

} // namespace Kestrum::_CameraSystem
