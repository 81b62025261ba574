/*
 * Pulls the camera's desired position back onto a sphere around a target when it lies outside.
 * OnStart hooks GetLimitedDistance into the controller's position event and OnDestroy unhooks it;
 * in between, each call returns the position to use.
 */
#include "camera/CamLimitDistanceFromTarget.h"

#include "camera/CamController.h"
#include "camera/CameraWarnings.h"
#include "render/DebugDraw.h"

namespace Kestrum::_CameraSystem {

void CamLimitDistanceFromTarget::OnStart() {
    if (CamController* controller = CamController::I())
        controller->OnGetTargetPosition.Subscribe(this, &CamLimitDistanceFromTarget::GetLimitedDistance);
}

void CamLimitDistanceFromTarget::OnDestroy() {
    // The controller is looked up again, since the one found in OnStart may be gone by now.
    if (CamController* controller = CamController::I())
        controller->OnGetTargetPosition.Unsubscribe(this, &CamLimitDistanceFromTarget::GetLimitedDistance);
}

eng::Vector3 CamLimitDistanceFromTarget::GetLimitedDistance(eng::Vector3 desiredPosition) {
    // This and the missing-target return come before the measurement, so Distance() keeps its
    // earlier value.
    if (!isActive) return desiredPosition;
    eng::Transform* target = targetObject.Get();
    if (!target) {
        CameraWarnings::Once(_reportedNoTarget, *this, "CamLimitDistanceFromTarget",
                             "has no target object; the camera is not limited");
        return desiredPosition;
    }
    eng::Vector3 centre = target->Position();
    _distance = eng::Vector3::Distance(centre, desiredPosition);
    // The small margin lets a position already on the sphere pass despite rounding: at radius 5,
    // 5.0005 stays as it is.
    if (_distance <= maxRadius + DistanceThreshold) return desiredPosition;
    // Starting from the centre, a step of maxRadius ends on the sphere in the same direction: at
    // radius 5, a point 7 away moves to 5.
    return eng::Vector3::MoveTowards(centre, desiredPosition, maxRadius);
}

void CamLimitDistanceFromTarget::DrawGizmos() {
    eng::Transform* target = targetObject.Get();
    if (!target) return;
    // The cyan is darker while the limit is switched off.
    eng::DebugDraw::WireSphere(target->Position(), maxRadius,
                               isActive ? eng::Color::Cyan() : eng::Color(0, 0.5f, 0.5f));
}

void CamLimitDistanceFromTarget::Reflect(eng::TypeBuilder<CamLimitDistanceFromTarget>& type) {
    type.Field("isActive", &CamLimitDistanceFromTarget::isActive)
        .Field("targetObject", &CamLimitDistanceFromTarget::targetObject)
        .Field("maxRadius", &CamLimitDistanceFromTarget::maxRadius);
}

} // namespace Kestrum::_CameraSystem
