/*
 * Records once how far this object stands from the target, so the scene's starting layout sets the
 * offset.
 */
#include "camera/CamStartPositionOffsetFromTarget.h"

#include "camera/CameraWarnings.h"

namespace Kestrum::_CameraSystem {

void CamStartPositionOffsetFromTarget::OnStart() {
    eng::Transform* target = offsetObject.Get();
    if (!target) {
        CameraWarnings::Once(_reportedNoTarget, *this, "CamStartPositionOffsetFromTarget",
                             "has no offset object; the offset stays zero");
        return;
    }
    // Own position (0, 5, -10) and target (0, 1, 0) give (0, 4, -10).
    _offset = GetTransform().Position() - target->Position();
}

void CamStartPositionOffsetFromTarget::Reflect(eng::TypeBuilder<CamStartPositionOffsetFromTarget>& type) {
    type.Field("offsetObject", &CamStartPositionOffsetFromTarget::offsetObject);
}

} // namespace Kestrum::_CameraSystem
