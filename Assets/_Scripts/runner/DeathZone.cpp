/*
 * Passes the runner's contact on as a lost game; without a GameStateControl nothing happens.
 */
#include "runner/DeathZone.h"

#include "game_state/GameStateControl.h"

namespace Kestrum::_Player {

void DeathZone::Interact() {
    if (auto* control = Kestrum::_GameStateControl::GameStateControl::I()) control->LoseGame();
}

} // namespace Kestrum::_Player
