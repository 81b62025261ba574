/*
 * Passes on the target's world rotation as it is at each call, so a turning target turns the
 * result too; without a target, this object's rotation stands in.
 */
#include "camera/CamGetRotation.h"

#include "camera/CameraWarnings.h"

namespace Kestrum::_CameraSystem {

eng::Quaternion CamGetRotation::GetTargetRotation() {
    if (eng::Transform* t = target.Get()) return t->Rotation();
    CameraWarnings::Once(_reportedNoTarget, *this, "CamGetRotation",
                         "has no target; the camera keeps the provider's own rotation");
    return GetTransform().Rotation();
}

void CamGetRotation::Reflect(eng::TypeBuilder<CamGetRotation>& type) {
    type.Field("target", &CamGetRotation::target);
}

} // namespace Kestrum::_CameraSystem
