#include "game_state/GameStateControl.h"

#include "core/DebugManager.h"

namespace Kestrum::_GameStateControl {

void GameStateControl::LoseGame() {
    const Kestrum::_Core::DebugManager* debug = Kestrum::_Core::DebugManager::I();
    if (isPlayerFailed || (debug && debug->invincible)) return;
    OnLosingGame.Raise();
    // Only after the handlers: they still see the player as not failed.
    isPlayerFailed = true;
}

void GameStateControl::ResetResults() {
    OnResettingResults.Raise();
    isPlayerFailed = false;
}

void GameStateControl::Reflect(eng::TypeBuilder<GameStateControl>& type) {
    type.Field("isStartInputPressed", &GameStateControl::isStartInputPressed)
        .Field("isPlayerFailed", &GameStateControl::isPlayerFailed);
}

} // namespace Kestrum::_GameStateControl
