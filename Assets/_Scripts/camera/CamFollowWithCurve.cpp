#include "camera/CamFollowWithCurve.h"

#include <algorithm>

namespace Kestrum::_CameraSystem {

eng::Vector3 CamFollowWithCurve::GetFollowPosition(eng::Vector3 currentPosition, eng::Vector3 desiredPosition,
                                                   float deltaTime) {
    float distance = eng::Vector3::Distance(currentPosition, desiredPosition);
    // A maxDistance of 0 or less would divide by zero: every distance is then at or beyond it.
    float share = maxDistance > 0.0f ? std::min(distance, maxDistance) / maxDistance : 1.0f;
    float k = followCurve.Evaluate(share);
    return eng::Vector3::MoveTowards(currentPosition, desiredPosition, k * followSpeed * deltaTime);
}

void CamFollowWithCurve::Reflect(eng::TypeBuilder<CamFollowWithCurve>& type) {
    type.Field("followCurve", &CamFollowWithCurve::followCurve)
        .Field("maxDistance", &CamFollowWithCurve::maxDistance)
        .Field("followSpeed", &CamFollowWithCurve::followSpeed);
}

} // namespace Kestrum::_CameraSystem
