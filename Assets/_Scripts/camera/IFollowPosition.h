#pragma once

#include "math/Vector3.h"

namespace Kestrum::_CameraSystem::Interfaces {

/// Sets the pace at which a camera method carries the camera toward its desired position.
class IFollowPosition {
public:
    virtual ~IFollowPosition() = default;
    /// The position for this step, moving from `currentPosition` toward `desiredPosition` over `deltaTime` seconds.
    virtual eng::Vector3 GetFollowPosition(eng::Vector3 currentPosition, eng::Vector3 desiredPosition,
                                           float deltaTime) = 0;
};

} // namespace Kestrum::_CameraSystem::Interfaces
