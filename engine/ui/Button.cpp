#include "ui/Button.h"

#include "core/Lifecycle.h"
#include "data/TypeRegistry.h"

namespace eng {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    // A failing handler is logged against this button and does not stop the frame's other clicks.
    Lifecycle::Guarded(*this, "OnClick", [this] { OnClick.Raise(); });
}

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable);
}

} // namespace eng
