#include "GameTypes.h"
#include "camera/CamController.h"
#include "camera/CamControllerMethod.h"
#include "camera/CamControllerRestrictions.h"
#include "camera/CamTransitionMethod.h"
#include "camera/CameraManager.h"
#include "data/TypeRegistry.h"

namespace Vanto {

void RegisterCameraTypes() {
    using namespace Kestrum::_CameraSystem;
    eng::TypeRegistry::Register<CamControllerMethod>("Kestrum::_CameraSystem::CamControllerMethod");
    eng::TypeRegistry::Register<CamController>("Kestrum::_CameraSystem::CamController");
    eng::TypeRegistry::Register<CamControllerRestrictions>("Kestrum::_CameraSystem::CamControllerRestrictions");
    eng::TypeRegistry::Register<CamTransitionMethod>("Kestrum::_CameraSystem::CamTransitionMethod");
    eng::TypeRegistry::Register<Kestrum::CameraManager>("Kestrum::CameraManager");
}

} // namespace Vanto
