/*
 * Sends the rigid body to sleep on start, and silently does nothing where there is none.
 */
#include "utilities/SleepRigidbodyOnStart.h"

#include "core/SceneObject.h"
#include "physics/Rigidbody.h"

namespace Kestrum::_Core::Utilities {

void SleepRigidbodyOnStart::OnStart() {
    if (auto* body = GetComponent<eng::Rigidbody>()) body->Sleep();
}

} // namespace Kestrum::_Core::Utilities
