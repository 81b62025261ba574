#pragma once

#include "camera/IFollowPosition.h"
#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Covers a share of the remaining distance at every step, so the camera slows as it arrives.
class CamFollowSmoothly : public eng::Behaviour, public Interfaces::IFollowPosition {
public:
    /// Share of the remaining distance per second (applied per step: at 8, a step of 1/8 s or longer arrives).
    float smoothingSpeed = 8.0f;

    /// current + (desired − current) × clamp01(smoothingSpeed × deltaTime).
    eng::Vector3 GetFollowPosition(eng::Vector3 currentPosition, eng::Vector3 desiredPosition,
                                   float deltaTime) override;

    static void Reflect(eng::TypeBuilder<CamFollowSmoothly>& type);
};

} // namespace Kestrum::_CameraSystem
