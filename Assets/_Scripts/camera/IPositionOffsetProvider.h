#pragma once

#include "math/Vector3.h"

namespace Kestrum::_CameraSystem::Interfaces {

/// Gives a camera method the offset it keeps from its target position.
class IPositionOffsetProvider {
public:
    virtual ~IPositionOffsetProvider() = default;
    /// The world-space offset added to the target position.
    virtual eng::Vector3 GetPositionOffset() = 0;
};

} // namespace Kestrum::_CameraSystem::Interfaces
