#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"

namespace Kestrum {

/// Wraps one HUD widget so it can be shown and hidden.
class UIHandler : public eng::Behaviour {
public:
    /// The object that is shown and hidden.
    eng::Ref<eng::SceneObject> uIObject;

    /// Shows (true) or hides (false) uIObject.
    virtual void Enable(bool enable);

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<UIHandler>& type);
};

} // namespace Kestrum
