#include "camera/CameraManager.h"

#include <string>

namespace Kestrum {

void CameraManager::SwitchToCam(CameraTag tag) {
    _CameraSystem::CamController* controller = CamController();
    if (!controller) return;
    controller->SwitchMethod(std::string(CameraTagName(tag)));
}

void CameraManager::SettleCam() {
    _CameraSystem::CamController* controller = CamController();
    if (!controller) return;
    // Position first: a method that looks at its target aims from where the camera now stands.
    controller->GoToDesiredPositionImmediately();
    controller->GoToDesiredRotationImmediately();
}

} // namespace Kestrum
