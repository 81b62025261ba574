/*
 * Stores the starting offset in the target's local space and converts it back to world space at
 * each request, so the result follows the target's present rotation and scale. OnStart must run
 * before the offset is of use.
 */
#include "camera/CamStartPositionOffsetRelativeToTarget.h"

#include "camera/CameraWarnings.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace Kestrum::_CameraSystem {

void CamStartPositionOffsetRelativeToTarget::OnStart() {
    eng::Transform* t = target.Get();
    if (!t) {
        CameraWarnings::Once(_reportedNoTarget, *this, "CamStartPositionOffsetRelativeToTarget",
                             "has no target; the offset stays zero");
        return;
    }
    // An unrotated target of scale 2 turns a world offset of (0, 4, 0) into (0, 2, 0); at scale 3
    // it later comes back as (0, 6, 0).
    _offset = t->InverseTransformVector(GetTransform().Position() - t->Position());
    // Adding zero turns a negative zero into 0, so the line does not show "-0".
    eng::Log::Info(eng::Format("{0}: CamStartPositionOffsetRelativeToTarget captured {1}", GetSceneObject().Path(),
                               _offset + eng::Vector3::Zero()));
}

eng::Vector3 CamStartPositionOffsetRelativeToTarget::GetPositionOffset() {
    eng::Transform* t = target.Get();
    if (!t) {
        // The flag is shared with OnStart, so a target missing from the start is reported once,
        // not twice.
        CameraWarnings::Once(_reportedNoTarget, *this, "CamStartPositionOffsetRelativeToTarget",
                             "has no target; the offset stays zero");
        return eng::Vector3::Zero();
    }
    return t->TransformVector(_offset);
}

void CamStartPositionOffsetRelativeToTarget::Reflect(eng::TypeBuilder<CamStartPositionOffsetRelativeToTarget>& type) {
    type.Field("target", &CamStartPositionOffsetRelativeToTarget::target);
}

} // namespace Kestrum::_CameraSystem
