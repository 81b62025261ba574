#include "game_state/StopMovement.h"

#include "game_state/GameStateControl.h"

namespace Kestrum::_GameStateControl {

void StopMovement::OnStart() {
    if (GameStateControl* control = GameStateControl::I())
        control->OnLosingGame.Subscribe(this, &StopMovement::StopPlayerMovement);
}

void StopMovement::OnDestroy() {
    if (GameStateControl* control = GameStateControl::I())
        control->OnLosingGame.Unsubscribe(this, &StopMovement::StopPlayerMovement);
}

void StopMovement::StopPlayerMovement() {
    // The runner kit is not part of every game; without it there is nothing to stop.
}

} // namespace Kestrum::_GameStateControl
