/*
 * Captures a look rotation once, in OnStart, from the position provider on the same object. Later
 * movement of the target or of this object leaves it unchanged.
 */
#include "camera/CamRotationOffsetRelativeToTarget.h"

#include "camera/CameraWarnings.h"
#include "core/Transform.h"

namespace Kestrum::_CameraSystem {

void CamRotationOffsetRelativeToTarget::OnStart() {
    _positionProvider = eng::Ref<Interfaces::IPositionProvider>(GetComponent<Interfaces::IPositionProvider>());
    Interfaces::IPositionProvider* provider = _positionProvider.Get();
    if (!provider) {
        // An all-zero quaternion would collapse the camera's rotation; no turn is the harmless stand-in.
        _offset = eng::Quaternion::Identity();
        CameraWarnings::Once(_reportedNoProvider, *this, "CamRotationOffsetRelativeToTarget",
                             "needs a position provider on its object; the offset is no turn");
        return;
    }
    // The provider must already give the intended target position here, because it is not asked
    // again.
    _offset =
        eng::Quaternion::LookRotation(provider->GetTargetPosition() - GetTransform().Position(), eng::Vector3::Up());
}

// No field is registered, since OnStart fills in both the provider and the offset.
void CamRotationOffsetRelativeToTarget::Reflect(eng::TypeBuilder<CamRotationOffsetRelativeToTarget>&) {}

} // namespace Kestrum::_CameraSystem
