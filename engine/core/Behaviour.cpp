/*
 * Switching goes through LifecycleControl instead of writing _enabled here, so the enable and
 * disable hooks run with it.
 */
#include "core/Behaviour.h"

#include "core/Lifecycle.h"
#include "core/SceneObject.h"
#include "core/detail/CoreInternal.h"

namespace eng {

void Behaviour::SetEnabled(bool enabled) {
    detail::LifecycleControl::SetEnabled(*this, enabled);
}

bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && GetSceneObject().ActiveInHierarchy();
}

} // namespace eng
