#pragma once

#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum {

/// Sits with the player and switches its painter on while a level is being played (the painter part's controls
/// are on) and the finger is on the joystick, off otherwise; without it nothing would ever paint.
class PlayerPainterSwitch : public eng::Behaviour {
public:
    /// Follows the controls and the joystick.
    void OnUpdate() override;

    static void Reflect(eng::TypeBuilder<PlayerPainterSwitch>&) {}
};

} // namespace Kestrum
