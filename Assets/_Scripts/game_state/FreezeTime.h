#pragma once

#include "game_state/LoseReaction.h"

namespace Kestrum::_GameStateControl {

/// Stops game time on a lose and lets it run again on a reset.
class FreezeTime : public LoseReaction<FreezeTime> {
private:
    friend class LoseReaction<FreezeTime>;
    void LoseGame();
    void ResetResult();
};

} // namespace Kestrum::_GameStateControl
