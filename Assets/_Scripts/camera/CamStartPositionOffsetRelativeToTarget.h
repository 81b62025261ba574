#pragma once

#include "camera/IPositionOffsetProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Keeps the offset between this object and a target that the scene set up at the first frame, in the target's
/// own axes and scale, so it turns and grows with the target.
class CamStartPositionOffsetRelativeToTarget : public eng::Behaviour, public Interfaces::IPositionOffsetProvider {
public:
    /// Captures (own position − target position) in the target's local axes and logs it.
    void OnStart() override;

    /// The captured offset carried back into world space by the target's rotation and scale; zero, with one
    /// warning, without a target.
    eng::Vector3 GetPositionOffset() override;

    static void Reflect(eng::TypeBuilder<CamStartPositionOffsetRelativeToTarget>& type);

private:
    eng::Ref<eng::Transform> target;
    eng::Vector3 _offset;
    bool _reportedNoTarget = false;
};

} // namespace Kestrum::_CameraSystem
