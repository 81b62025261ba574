/*
 * Sets the time scale to 0 on a lose; a reset writes 1, whatever came before.
 */
#include "game_state/FreezeTime.h"

#include "core/Time.h"

namespace Kestrum::_GameStateControl {

void FreezeTime::LoseGame() {
    eng::Time::SetTimeScale(0.0f);
}

void FreezeTime::ResetResult() {
    eng::Time::SetTimeScale(1.0f);
}

} // namespace Kestrum::_GameStateControl
