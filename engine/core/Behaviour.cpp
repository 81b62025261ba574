#include "core/Behaviour.h"

#include "core/Lifecycle.h"
#include "core/SceneObject.h"

namespace eng {

void Behaviour::SetEnabled(bool enabled) {
    Lifecycle::SetEnabled(*this, enabled);
}

bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && GetSceneObject().ActiveInHierarchy();
}

} // namespace eng
