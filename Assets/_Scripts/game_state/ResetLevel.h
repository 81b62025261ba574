#pragma once

#include "core/Behaviour.h"

namespace Kestrum::_GameStateControl {

/// Reloads the active scene and announces a reset of the results (the replay button's action).
class ResetLevel : public eng::Behaviour {
public:
    /// Requests the reload of the active scene, then raises the reset through the state control.
    void Reset();
};

} // namespace Kestrum::_GameStateControl
