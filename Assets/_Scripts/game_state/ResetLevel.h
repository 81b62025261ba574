#pragma once

#include "core/Behaviour.h"

namespace Kestrum::_GameStateControl {

/// Reloads the active scene and announces a reset of the results: the replay button's action. Placed on an
/// object with a button (the HUD's replay button), it answers that button's clicks.
class ResetLevel : public eng::Behaviour {
public:
    void OnStart() override;
    void OnDestroy() override;

    /// Requests the reload of the active scene, then raises the reset through the state control.
    void Reset();
};

} // namespace Kestrum::_GameStateControl
