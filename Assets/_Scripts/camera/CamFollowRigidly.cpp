/*
 * Returns the desired position unchanged, ignoring the current position and the time step.
 */
#include "camera/CamFollowRigidly.h"

namespace Kestrum::_CameraSystem {

eng::Vector3 CamFollowRigidly::GetFollowPosition(eng::Vector3, eng::Vector3 desiredPosition, float) {
    return desiredPosition;
}

} // namespace Kestrum::_CameraSystem
