/*
 * Moves the camera over a time-scaled fraction of the remaining distance at each step.
 */
#include "camera/CamFollowSmoothly.h"

#include <algorithm>

namespace Kestrum::_CameraSystem {

eng::Vector3 CamFollowSmoothly::GetFollowPosition(eng::Vector3 currentPosition, eng::Vector3 desiredPosition,
                                                  float deltaTime) {
    // Speed 5 at 0.02 s covers a tenth of the gap; the cap at 1 prevents overshooting after a long
    // frame.
    float t = std::clamp(smoothingSpeed * deltaTime, 0.0f, 1.0f);
    return currentPosition + (desiredPosition - currentPosition) * t;
}

void CamFollowSmoothly::Reflect(eng::TypeBuilder<CamFollowSmoothly>& type) {
    type.Field("smoothingSpeed", &CamFollowSmoothly::smoothingSpeed);
}

} // namespace Kestrum::_CameraSystem
