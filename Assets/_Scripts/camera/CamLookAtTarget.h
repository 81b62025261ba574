#pragma once

#include "camera/IRotationProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Turns the camera to look from this object at a target, level unless tilting is allowed.
class CamLookAtTarget : public eng::Behaviour, public Interfaces::IRotationProvider {
public:
    /// The look rotation (world up) toward the target; with tilting off the height difference is ignored. A
    /// target straight above, below or on this object gives the identity.
    eng::Quaternion GetTargetRotation() override;

    static void Reflect(eng::TypeBuilder<CamLookAtTarget>& type);

private:
    eng::Ref<eng::Transform> target;
    bool allowTilt = false;
    bool _reportedNoTarget = false;
};

} // namespace Kestrum::_CameraSystem
