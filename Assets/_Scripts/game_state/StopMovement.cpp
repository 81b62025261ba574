#include "game_state/StopMovement.h"

#include "game_state/GameStateControl.h"
#include "physics/Rigidbody.h"
#include "runner/PlayerMovement.h"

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
    auto* movement = Kestrum::_Player::PlayerMovement::I();
    if (!movement) return;
    movement->isMovementOverriden = true;
    if (movement->rb) movement->rb->SetVelocity(eng::Vector3::Zero());
}

} // namespace Kestrum::_GameStateControl
