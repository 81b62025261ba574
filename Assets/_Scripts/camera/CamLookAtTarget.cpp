/*
 * Builds a look rotation from this object's position, not the camera's, to the target at every
 * call, so it follows movement of either.
 */
#include "camera/CamLookAtTarget.h"

#include "camera/CameraWarnings.h"

namespace Kestrum::_CameraSystem {

eng::Quaternion CamLookAtTarget::GetTargetRotation() {
    eng::Transform* t = target.Get();
    if (!t) {
        CameraWarnings::Once(_reportedNoTarget, *this, "CamLookAtTarget",
                             "has no target; the camera keeps the provider's own rotation");
        return GetTransform().Rotation();
    }
    eng::Vector3 direction = t->Position() - GetTransform().Position();
    // Dropping the height leaves a purely horizontal direction: an offset of (3, 4, 0) is looked
    // along as (3, 0, 0).
    if (!allowTilt) direction.y = 0.0f;
    return eng::Quaternion::LookRotation(direction, eng::Vector3::Up());
}

void CamLookAtTarget::Reflect(eng::TypeBuilder<CamLookAtTarget>& type) {
    type.Field("target", &CamLookAtTarget::target).Field("allowTilt", &CamLookAtTarget::allowTilt);
}

} // namespace Kestrum::_CameraSystem
