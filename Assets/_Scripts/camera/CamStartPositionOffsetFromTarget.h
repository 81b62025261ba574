#pragma once

#include "camera/IPositionOffsetProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Keeps the world-space offset between this object and a target that the scene set up at the first frame.
class CamStartPositionOffsetFromTarget : public eng::Behaviour, public Interfaces::IPositionOffsetProvider {
public:
    /// Captures own position − the offset object's position (zero, with one warning, without an offset object).
    void OnStart() override;

    /// The captured offset.
    eng::Vector3 GetPositionOffset() override { return _offset; }

    static void Reflect(eng::TypeBuilder<CamStartPositionOffsetFromTarget>& type);

private:
    eng::Ref<eng::Transform> offsetObject;
    eng::Vector3 _offset;
    bool _reportedNoTarget = false;
};

} // namespace Kestrum::_CameraSystem
