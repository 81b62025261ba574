/*
 * Limits the camera's desired position: on start it adds a handler to the controller's position
 * event, and that handler returns the position clamped by the inherited axis limits. Destruction
 * removes the same handler. The gizmo is centred on the controller when there is one, otherwise on
 * this object.
 */
#include "camera/CamClampRotationAngle.h"

#include "camera/CamController.h"

namespace Kestrum::_CameraSystem {

void CamClampRotationAngle::OnStart() {
    if (CamController* controller = CamController::I())
        controller->OnGetTargetPosition.Subscribe(this, &CamClampRotationAngle::GetClampedPosition);
}

void CamClampRotationAngle::OnDestroy() {
    if (CamController* controller = CamController::I())
        controller->OnGetTargetPosition.Unsubscribe(this, &CamClampRotationAngle::GetClampedPosition);
}

eng::Vector3 CamClampRotationAngle::GetClampedPosition(eng::Vector3 desiredPosition) {
    return Clamp(desiredPosition);
}

void CamClampRotationAngle::DrawGizmos() {
    CamController* controller = CamController::I();
    Draw(controller ? controller->GetTransform().Position() : GetTransform().Position(), 5.0f);
}

void CamClampRotationAngle::Reflect(eng::TypeBuilder<CamClampRotationAngle>& type) {
    CameraAxisLimits::ReflectInto(type);
}

} // namespace Kestrum::_CameraSystem
