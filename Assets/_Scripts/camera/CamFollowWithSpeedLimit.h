#pragma once

#include "camera/IFollowPosition.h"
#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Moves the camera toward its desired position at no more than a set speed.
class CamFollowWithSpeedLimit : public eng::Behaviour, public Interfaces::IFollowPosition {
public:
    /// World units per second.
    float maxSpeed = 8.0f;

    /// A step toward the desired position of maxSpeed × deltaTime, arriving without overshoot.
    eng::Vector3 GetFollowPosition(eng::Vector3 currentPosition, eng::Vector3 desiredPosition,
                                   float deltaTime) override;

    static void Reflect(eng::TypeBuilder<CamFollowWithSpeedLimit>& type);
};

} // namespace Kestrum::_CameraSystem
