/*
 * Exposes the Euler angles of the rotation offset to the type registry.
 */
#include "camera/CamCustomRotationOffset.h"

namespace Kestrum::_CameraSystem {

void CamCustomRotationOffset::Reflect(eng::TypeBuilder<CamCustomRotationOffset>& type) {
    type.Field("offset", &CamCustomRotationOffset::offset);
}

} // namespace Kestrum::_CameraSystem
