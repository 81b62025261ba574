#pragma once

#include "game_state/LoseReaction.h"

namespace Kestrum::_GameStateControl {

/// Blocks touch input on a lose and allows it again on a reset.
class StopInputs : public LoseReaction<StopInputs> {
private:
    friend class LoseReaction<StopInputs>;
    void LoseGame();
    void ResetResult();
};

} // namespace Kestrum::_GameStateControl
