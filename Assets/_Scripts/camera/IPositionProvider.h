#pragma once

#include "math/Vector3.h"

namespace Kestrum::_CameraSystem::Interfaces {

/// Gives a camera method the position it aims at.
class IPositionProvider {
public:
    virtual ~IPositionProvider() = default;
    /// The world-space position the camera aims at.
    virtual eng::Vector3 GetTargetPosition() = 0;
};

} // namespace Kestrum::_CameraSystem::Interfaces
