/*
 * Turns the camera by a limited number of degrees per step. The angle still to go is mapped to 0
 * to 1, and the curve's value there scales the base speed.
 */
#include "camera/CamRotateSmoothly.h"

#include <algorithm>

namespace Kestrum::_CameraSystem {

namespace {
float InverseLerp(float lo, float hi, float value) {
    // Equal bounds would divide by zero; the curve is then read at 0 whatever the angle.
    if (lo == hi) return 0.0f;
    return std::clamp((value - lo) / (hi - lo), 0.0f, 1.0f);
}
} // namespace

eng::Quaternion CamRotateSmoothly::GetFollowRotation(eng::Quaternion currentRotation, eng::Quaternion desiredRotation,
                                                     float deltaTime) {
    float angle = eng::Quaternion::Angle(currentRotation, desiredRotation);
    // With the default bounds of 0 and 30 degrees, an angle of 15 gives 0.5.
    float t = InverseLerp(minDifference, maxDifference, angle);
    return eng::Quaternion::RotateTowards(currentRotation, desiredRotation,
                                          baseSpeed * deltaTime * smoothingCurve.Evaluate(t));
}

void CamRotateSmoothly::Reflect(eng::TypeBuilder<CamRotateSmoothly>& type) {
    type.Field("smoothingCurve", &CamRotateSmoothly::smoothingCurve)
        .Field("baseSpeed", &CamRotateSmoothly::baseSpeed)
        .Field("minDifference", &CamRotateSmoothly::minDifference)
        .Field("maxDifference", &CamRotateSmoothly::maxDifference);
}

} // namespace Kestrum::_CameraSystem
