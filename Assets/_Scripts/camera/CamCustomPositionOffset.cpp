/*
 * Exposes the fixed position offset to the type registry so scenes can set it.
 */
#include "camera/CamCustomPositionOffset.h"

namespace Kestrum::_CameraSystem {

void CamCustomPositionOffset::Reflect(eng::TypeBuilder<CamCustomPositionOffset>& type) {
    type.Field("offset", &CamCustomPositionOffset::offset);
}

} // namespace Kestrum::_CameraSystem
