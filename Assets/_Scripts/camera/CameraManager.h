#pragma once

#include "camera/CamController.h"
#include "camera/CameraTag.h"
#include "framework/SingletonBehaviour.h"

namespace Kestrum {

/// Maps the game's two camera situations onto the controller's methods by tag name.
class CameraManager : public Vanto::SingletonBehaviour<CameraManager> {
public:
    /// Activates the method whose tag is the enumerator's name ("InGame" or "OutGame"); nothing happens without a
    /// controller or such a method.
    void SwitchToCam(CameraTag tag);
    /// Puts the camera on the active method's desired pose at once, without its follow strategies; nothing
    /// happens without a controller.
    void SettleCam();

private:
    static _CameraSystem::CamController* CamController() { return _CameraSystem::CamController::I(); }
};

} // namespace Kestrum
