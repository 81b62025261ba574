#pragma once

#include "camera/IRotationOffsetProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Keeps the turn between a target's forward and the camera's forward that the scene set up at the first frame.
class CamStartRotationOffsetRelativeToTarget : public eng::Behaviour, public Interfaces::IRotationOffsetProvider {
public:
    /// The target whose forward the turn starts from.
    eng::Ref<eng::Transform> target;

    /// Captures the from-to rotation of the target's forward onto the camera controller's forward and logs it.
    void OnStart() override;

    /// The captured rotation (no turn, with one warning, without a target or a controller).
    eng::Quaternion GetRotationOffset() override { return _offset; }

    static void Reflect(eng::TypeBuilder<CamStartRotationOffsetRelativeToTarget>& type);

private:
    eng::Quaternion _offset;
    bool _reportedMissing = false;
};

} // namespace Kestrum::_CameraSystem
