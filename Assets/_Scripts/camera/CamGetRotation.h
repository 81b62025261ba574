#pragma once

#include "camera/IRotationProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Aims the camera at a target's own rotation.
class CamGetRotation : public eng::Behaviour, public Interfaces::IRotationProvider {
public:
    /// The target's world rotation (this object's own, with one warning, while there is no target).
    eng::Quaternion GetTargetRotation() override;

    static void Reflect(eng::TypeBuilder<CamGetRotation>& type);

private:
    eng::Ref<eng::Transform> target;
    bool _reportedNoTarget = false;
};

} // namespace Kestrum::_CameraSystem
