/*
 * Feeds the axis limits it inherits into the camera controller's position handlers: the handler is
 * subscribed on start and taken off on destruction with the same object and method. Each desired
 * position the controller applies in between passes through the inherited Clamp before it is used.
 */
#include "camera/CamCameraAxis.h"

#include "camera/CamController.h"

namespace Kestrum::_CameraSystem {

void CamCameraAxis::OnStart() {
    if (CamController* controller = CamController::I())
        controller->OnGetTargetPosition.Subscribe(this, &CamCameraAxis::GetClampedPosition);
}

void CamCameraAxis::OnDestroy() {
    if (CamController* controller = CamController::I())
        controller->OnGetTargetPosition.Unsubscribe(this, &CamCameraAxis::GetClampedPosition);
}

eng::Vector3 CamCameraAxis::GetClampedPosition(eng::Vector3 desiredPosition) {
    return Clamp(desiredPosition);
}

void CamCameraAxis::DrawGizmos() {
    CamController* controller = CamController::I();
    Draw(controller ? controller->GetTransform().Position() : GetTransform().Position(), 5.0f);
}

void CamCameraAxis::Reflect(eng::TypeBuilder<CamCameraAxis>& type) {
    CameraAxisLimits::ReflectInto(type);
}

} // namespace Kestrum::_CameraSystem
