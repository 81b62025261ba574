#pragma once

#include "math/Quaternion.h"

namespace Kestrum::_CameraSystem::Interfaces {

/// Gives a camera method the turn it keeps within its target rotation.
class IRotationOffsetProvider {
public:
    virtual ~IRotationOffsetProvider() = default;
    /// The rotation multiplied onto the target rotation, on its right (turns within the target's frame).
    virtual eng::Quaternion GetRotationOffset() = 0;
};

} // namespace Kestrum::_CameraSystem::Interfaces
