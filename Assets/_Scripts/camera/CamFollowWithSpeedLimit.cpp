/*
 * Moves the camera in a straight line at constant speed: at the default 8 units per second, a step
 * of 0.5 s covers at most 4 units.
 */
#include "camera/CamFollowWithSpeedLimit.h"

namespace Kestrum::_CameraSystem {

eng::Vector3 CamFollowWithSpeedLimit::GetFollowPosition(eng::Vector3 currentPosition, eng::Vector3 desiredPosition,
                                                        float deltaTime) {
    return eng::Vector3::MoveTowards(currentPosition, desiredPosition, maxSpeed * deltaTime);
}

void CamFollowWithSpeedLimit::Reflect(eng::TypeBuilder<CamFollowWithSpeedLimit>& type) {
    type.Field("maxSpeed", &CamFollowWithSpeedLimit::maxSpeed);
}

} // namespace Kestrum::_CameraSystem
