#pragma once

#include "math/Quaternion.h"

namespace Kestrum::_CameraSystem::Interfaces {

/// Gives a camera method the rotation it aims at.
class IRotationProvider {
public:
    virtual ~IRotationProvider() = default;
    /// The rotation the camera aims at.
    virtual eng::Quaternion GetTargetRotation() = 0;
};

} // namespace Kestrum::_CameraSystem::Interfaces
