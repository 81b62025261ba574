#pragma once

#include "camera/IFollowPosition.h"
#include "core/Behaviour.h"

namespace Kestrum::_CameraSystem {

/// Puts the camera on its desired position at every step.
class CamFollowRigidly : public eng::Behaviour, public Interfaces::IFollowPosition {
public:
    /// The desired position.
    eng::Vector3 GetFollowPosition(eng::Vector3 currentPosition, eng::Vector3 desiredPosition,
                                   float deltaTime) override;
};

} // namespace Kestrum::_CameraSystem
