/*
 * Gives the position of one current target and lets callers cycle through a list of them. Both
 * stepping methods work out a wrapped index and hand it to AimAt, which keeps the index and
 * currentTarget in step.
 */
#include "camera/CamGetPosition.h"

#include "camera/CamController.h"
#include "camera/CameraWarnings.h"

namespace Kestrum::_CameraSystem {

void CamGetPosition::OnCreate() {
    // Inserting at the head makes index 0 stand for the current target, so a full cycle comes back
    // to it.
    otherTargets.insert(otherTargets.begin(), currentTarget);
    _targetNo = 0;
}

eng::Vector3 CamGetPosition::GetTargetPosition() {
    if (eng::Transform* target = currentTarget.Get()) return target->Position();
    CameraWarnings::Once(_reportedNoTarget, *this, "CamGetPosition",
                         "has no current target; the camera aims at the "
                         "provider's own position");
    return GetTransform().Position();
}

void CamGetPosition::NextTarget() {
    int count = static_cast<int>(otherTargets.size());
    if (count == 0) return;
    AimAt((_targetNo + 1) % count);
}

void CamGetPosition::PreviousTarget() {
    int count = static_cast<int>(otherTargets.size());
    if (count == 0) return;
    // Adding count first keeps the left side from going negative: from 0 with three targets, (0 +
    // 3 - 1) % 3 is 2, while -1 % 3 would be -1.
    AimAt((_targetNo + count - 1) % count);
}

void CamGetPosition::AimAt(int targetNo) {
    _targetNo = targetNo;
    currentTarget = otherTargets[static_cast<size_t>(targetNo)];
    if (!forceTeleportOnTargetChange) return;
    // The target is switched before this call, so a position the controller asks for during the
    // jump is already the new one.
    if (CamController* controller = CamController::I()) controller->GoToDesiredPositionImmediately();
}

void CamGetPosition::Reflect(eng::TypeBuilder<CamGetPosition>& type) {
    type.Field("currentTarget", &CamGetPosition::currentTarget)
        .Field("otherTargets", &CamGetPosition::otherTargets)
        .Field("forceTeleportOnTargetChange", &CamGetPosition::forceTeleportOnTargetChange);
}

} // namespace Kestrum::_CameraSystem
