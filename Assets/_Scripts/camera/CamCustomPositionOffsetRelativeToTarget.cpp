/*
 * Converts a stored offset to world space through the target's transform on each request, so the
 * result keeps up as the target turns or scales.
 */
#include "camera/CamCustomPositionOffsetRelativeToTarget.h"

#include "camera/CameraWarnings.h"

namespace Kestrum {

eng::Vector3 CamCustomPositionOffsetRelativeToTarget::GetPositionOffset() {
    // The reference is resolved on every call, so a target destroyed during play also leads to the
    // plain offset.
    if (eng::Transform* t = target.Get()) return t->TransformVector(offset);
    _CameraSystem::CameraWarnings::Once(_reportedNoTarget, *this, "CamCustomPositionOffsetRelativeToTarget",
                                        "has no target; the offset is used in world axes");
    return offset;
}

void CamCustomPositionOffsetRelativeToTarget::Reflect(eng::TypeBuilder<CamCustomPositionOffsetRelativeToTarget>& type) {
    type.Field("offset", &CamCustomPositionOffsetRelativeToTarget::offset)
        .Field("target", &CamCustomPositionOffsetRelativeToTarget::target);
}

} // namespace Kestrum
