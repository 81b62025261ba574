#include "utilities/RotationEffect.h"

#include <cmath>

#include "core/Transform.h"
#include "math/Quaternion.h"

namespace Kestrum::_Core::Utilities {

void RotationEffect::OnFixedUpdate() {
    // fmod keeps the sign of the dividend, so a negative speed stays in (−360, 0].
    _rotation = std::fmod(_rotation + rotationSpeed, 360.0f);
    GetTransform().SetRotation(eng::Quaternion::Euler({0.0f, 0.0f, _rotation}));
}

} // namespace Kestrum::_Core::Utilities
