#pragma once

#include "camera/IPositionOffsetProvider.h"
#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Keeps the camera at a fixed world-space offset from its target position.
class CamCustomPositionOffset : public eng::Behaviour, public Interfaces::IPositionOffsetProvider {
public:
    /// The offset as set in the scene.
    eng::Vector3 GetPositionOffset() override { return offset; }

    static void Reflect(eng::TypeBuilder<CamCustomPositionOffset>& type);

private:
    eng::Vector3 offset;
};

} // namespace Kestrum::_CameraSystem
