#include "GameTypes.h"
#include "camera/CamCameraAxis.h"
#include "camera/CamCameraShake.h"
#include "camera/CamClampRotationAngle.h"
#include "camera/CamController.h"
#include "camera/CamControllerMethod.h"
#include "camera/CamControllerRestrictions.h"
#include "camera/CamCustomPositionOffset.h"
#include "camera/CamCustomPositionOffsetRelativeToTarget.h"
#include "camera/CamCustomRotationOffset.h"
#include "camera/CamFollowRigidly.h"
#include "camera/CamFollowSmoothly.h"
#include "camera/CamFollowWithCurve.h"
#include "camera/CamFollowWithSpeedLimit.h"
#include "camera/CamGetCenterOfGravity.h"
#include "camera/CamGetCenterOfPositions.h"
#include "camera/CamGetPosition.h"
#include "camera/CamGetPositionInBetweenTwo.h"
#include "camera/CamGetRotation.h"
#include "camera/CamLimitDistanceFromTarget.h"
#include "camera/CamLookAtTarget.h"
#include "camera/CamRotateSmoothly.h"
#include "camera/CamRotationOffsetRelativeToTarget.h"
#include "camera/CamStartPositionOffsetFromTarget.h"
#include "camera/CamStartPositionOffsetRelativeToTarget.h"
#include "camera/CamStartRotationOffsetRelativeToTarget.h"
#include "camera/CamTransitionMethod.h"
#include "camera/CameraManager.h"
#include "core/FrameLoop.h"
#include "data/TypeRegistry.h"

namespace Vanto {

void RegisterCameraTypes() {
    using namespace Kestrum::_CameraSystem;
    eng::TypeRegistry::Register<CamControllerMethod>("Kestrum::_CameraSystem::CamControllerMethod");
    eng::TypeRegistry::Register<CamController>("Kestrum::_CameraSystem::CamController");
    eng::TypeRegistry::Register<CamControllerRestrictions>("Kestrum::_CameraSystem::CamControllerRestrictions");
    eng::TypeRegistry::Register<CamTransitionMethod>("Kestrum::_CameraSystem::CamTransitionMethod");
    eng::TypeRegistry::Register<Kestrum::CameraManager>("Kestrum::CameraManager");

    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetPosition>("Kestrum::_CameraSystem::CamGetPosition");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetCenterOfPositions>(
        "Kestrum::_CameraSystem::CamGetCenterOfPositions");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetCenterOfGravity>(
        "Kestrum::_CameraSystem::CamGetCenterOfGravity");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetPositionInBetweenTwo>(
        "Kestrum::_CameraSystem::CamGetPositionInBetweenTwo");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamCustomPositionOffset>(
        "Kestrum::_CameraSystem::CamCustomPositionOffset");
    eng::TypeRegistry::Register<Kestrum::CamCustomPositionOffsetRelativeToTarget>(
        "Kestrum::CamCustomPositionOffsetRelativeToTarget");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamStartPositionOffsetFromTarget>(
        "Kestrum::_CameraSystem::CamStartPositionOffsetFromTarget");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamStartPositionOffsetRelativeToTarget>(
        "Kestrum::_CameraSystem::CamStartPositionOffsetRelativeToTarget");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetRotation>("Kestrum::_CameraSystem::CamGetRotation");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamLookAtTarget>("Kestrum::_CameraSystem::CamLookAtTarget");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamCustomRotationOffset>(
        "Kestrum::_CameraSystem::CamCustomRotationOffset");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamRotationOffsetRelativeToTarget>(
        "Kestrum::_CameraSystem::CamRotationOffsetRelativeToTarget");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamStartRotationOffsetRelativeToTarget>(
        "Kestrum::_CameraSystem::CamStartRotationOffsetRelativeToTarget");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamFollowRigidly>("Kestrum::_CameraSystem::CamFollowRigidly");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamFollowSmoothly>("Kestrum::_CameraSystem::CamFollowSmoothly");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamFollowWithCurve>(
        "Kestrum::_CameraSystem::CamFollowWithCurve");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamFollowWithSpeedLimit>(
        "Kestrum::_CameraSystem::CamFollowWithSpeedLimit");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamRotateSmoothly>("Kestrum::_CameraSystem::CamRotateSmoothly");

    eng::TypeRegistry::Register<CameraEffects::CamCameraShake>("Kestrum::_CameraSystem::CameraEffects::CamCameraShake");
    // The constant-shake switch is shared by every instance; a fresh engine starts with it off.
    eng::FrameLoop::AddResetHandler([] { CameraEffects::CamCameraShake::StopConstantShake(); });

    eng::TypeRegistry::Register<CamCameraAxis>("Kestrum::_CameraSystem::CamCameraAxis");
    eng::TypeRegistry::Register<CamClampRotationAngle>("Kestrum::_CameraSystem::CamClampRotationAngle");
    eng::TypeRegistry::Register<CamLimitDistanceFromTarget>("Kestrum::_CameraSystem::CamLimitDistanceFromTarget");
}

} // namespace Vanto
