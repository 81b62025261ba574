#pragma once

#include "math/Quaternion.h"

namespace Kestrum::_CameraSystem::Interfaces {

/// Sets the pace at which a camera method turns the camera toward its desired rotation.
class IFollowRotation {
public:
    virtual ~IFollowRotation() = default;
    /// The rotation for this step, turning from `currentRotation` toward `desiredRotation` over `deltaTime` seconds.
    virtual eng::Quaternion GetFollowRotation(eng::Quaternion currentRotation, eng::Quaternion desiredRotation,
                                              float deltaTime) = 0;
};

} // namespace Kestrum::_CameraSystem::Interfaces
