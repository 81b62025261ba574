#pragma once

#include "animation/AnimationCurve.h"
#include "camera/IFollowRotation.h"
#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Turns the camera toward its desired rotation at a speed that eases off as the two come close.
class CamRotateSmoothly : public eng::Behaviour, public Interfaces::IFollowRotation {
public:
    /// Speed factor by how far apart the rotations are, evaluated at the inverse-lerp of the angle between
    /// minDifference and maxDifference.
    eng::AnimationCurve smoothingCurve = eng::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    /// Degrees per second at a curve value of 1.
    float baseSpeed = 30.0f;
    /// The angle (degrees) at and below which the curve is read at 0.
    float minDifference = 0.0f;
    /// The angle (degrees) at and above which the curve is read at 1.
    float maxDifference = 30.0f;

    /// A turn toward the desired rotation of baseSpeed × deltaTime × curve degrees; the desired rotation itself
    /// once the two are within about 0.16°.
    eng::Quaternion GetFollowRotation(eng::Quaternion currentRotation, eng::Quaternion desiredRotation,
                                      float deltaTime) override;

    static void Reflect(eng::TypeBuilder<CamRotateSmoothly>& type);
};

} // namespace Kestrum::_CameraSystem
