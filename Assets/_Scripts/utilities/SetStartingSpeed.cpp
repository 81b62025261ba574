/*
 * Looks up the rigid body once at creation and keeps the reference for Teleport; without a body it
 * logs a warning and both steps leave the object alone.
 */
#include "utilities/SetStartingSpeed.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "physics/Rigidbody.h"

namespace Kestrum::_Core::Utilities {

void SetStartingSpeed::OnCreate() {
    _rb = eng::Ref<eng::Rigidbody>(GetComponent<eng::Rigidbody>());
    if (!_rb) {
        eng::Log::Warning(GetSceneObject().Path() + ": SetStartingSpeed needs a rigid body on its object");
        return;
    }
    _rb->SetVelocity(velocity);
}

void SetStartingSpeed::Teleport() {
    if (_rb) _rb->MovePosition(GetTransform().Position() + teleport);
}

} // namespace Kestrum::_Core::Utilities
