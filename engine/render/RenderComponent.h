#pragma once

#include "core/Behaviour.h"
#include "math/Bounds.h"

namespace eng {

/// Base of the components that draw their scene object (mesh renderers, sprite renderers). Switching the
/// component off (SetEnabled(false)) hides the object; game code finds "the object's renderer" through this type.
class RenderComponent : public Behaviour {
public:
    /// The world-space box around what the component draws.
    virtual Bounds WorldBounds() const = 0;

protected:
    RenderComponent() = default;
};

} // namespace eng
