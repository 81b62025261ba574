#include "camera/CameraManager.h"

#include <string>

namespace Kestrum {

void CameraManager::SwitchToCam(CameraTag tag) {
    _CameraSystem::CamController* controller = CamController();
    if (!controller) return;
    controller->SwitchMethod(std::string(CameraTagName(tag)));
}

} // namespace Kestrum
