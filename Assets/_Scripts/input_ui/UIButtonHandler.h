#pragma once

#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "input_ui/UIHandler.h"
#include "ui/Button.h"

namespace Kestrum {

/// A HUD button: shown and hidden like any widget, with the button whose clicks the game listens to.
class UIButtonHandler : public UIHandler {
public:
    /// The clickable button.
    eng::Ref<eng::Button> button;

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<UIButtonHandler>& type);
};

} // namespace Kestrum
