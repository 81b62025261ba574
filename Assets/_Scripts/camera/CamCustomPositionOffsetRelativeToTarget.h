#pragma once

#include "camera/IPositionOffsetProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace Kestrum {

/// Keeps the camera at an offset given in a target's own axes, so it turns and grows with the target.
class CamCustomPositionOffsetRelativeToTarget : public eng::Behaviour,
                                                public _CameraSystem::Interfaces::IPositionOffsetProvider {
public:
    /// The offset carried into world space by the target's rotation and scale (no translation); the offset
    /// unchanged, with one warning, while there is no target.
    eng::Vector3 GetPositionOffset() override;

    static void Reflect(eng::TypeBuilder<CamCustomPositionOffsetRelativeToTarget>& type);

private:
    eng::Vector3 offset;
    eng::Ref<eng::Transform> target;
    bool _reportedNoTarget = false;
};

} // namespace Kestrum
