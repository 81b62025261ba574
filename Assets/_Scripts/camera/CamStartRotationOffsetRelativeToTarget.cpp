#include "camera/CamStartRotationOffsetRelativeToTarget.h"

#include "camera/CamController.h"
#include "camera/CameraWarnings.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace Kestrum::_CameraSystem {

void CamStartRotationOffsetRelativeToTarget::OnStart() {
    eng::Transform* t = target.Get();
    CamController* controller = CamController::I();
    if (!t || !controller) {
        // An all-zero quaternion would collapse the camera's rotation; no turn is the harmless stand-in.
        _offset = eng::Quaternion::Identity();
        CameraWarnings::Once(_reportedMissing, *this, "CamStartRotationOffsetRelativeToTarget",
                             t ? "found no camera controller; the offset is no turn"
                               : "has no target; the offset is no turn");
        return;
    }
    _offset = eng::Quaternion::FromToRotation(t->Forward(), controller->GetTransform().Forward());
    // Adding zero turns a negative zero into 0, so the logged angles read as the [0, 360) they are.
    eng::Vector3 degrees = _offset.EulerAngles() + eng::Vector3::Zero();
    eng::Log::Info(
        eng::Format("{0}: CamStartRotationOffsetRelativeToTarget captured {1}", GetSceneObject().Path(), degrees));
}

void CamStartRotationOffsetRelativeToTarget::Reflect(eng::TypeBuilder<CamStartRotationOffsetRelativeToTarget>& type) {
    type.Field("target", &CamStartRotationOffsetRelativeToTarget::target);
}

} // namespace Kestrum::_CameraSystem
