/*
 * Adds factor times speed to each local Euler angle per physics step: 0.5 times 4 adds 2 degrees.
 */
#include "utilities/RotateContinuously.h"

#include "core/Transform.h"

namespace Kestrum::_Core::Utilities {

void RotateContinuously::OnFixedUpdate() {
    eng::Transform& transform = GetTransform();
    eng::Vector3 e = transform.LocalEulerAngles();
    for (int i : {X, Y, Z})
        e[i] = e[i] + rotationAxes[i] * rotationSpeed[i];
    transform.SetLocalEulerAngles(e);
}

} // namespace Kestrum::_Core::Utilities
