#pragma once

#include "animation/AnimationCurve.h"
#include "camera/IFollowPosition.h"
#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Moves the camera at a speed that a curve sets from how far it still has to go.
class CamFollowWithCurve : public eng::Behaviour, public Interfaces::IFollowPosition {
public:
    /// Speed factor by distance: evaluated at min(distance, maxDistance) / maxDistance.
    eng::AnimationCurve followCurve;
    /// The distance (world units) at and beyond which the curve's value at 1 applies.
    float maxDistance = 1.0f;
    /// World units per second at a curve value of 1.
    float followSpeed = 5.0f;

    /// A step toward the desired position of curve × followSpeed × deltaTime, arriving without overshoot.
    eng::Vector3 GetFollowPosition(eng::Vector3 currentPosition, eng::Vector3 desiredPosition,
                                   float deltaTime) override;

    static void Reflect(eng::TypeBuilder<CamFollowWithCurve>& type);
};

} // namespace Kestrum::_CameraSystem
