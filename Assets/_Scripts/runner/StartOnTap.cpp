/*
 * Listens for touches from start to destruction; each touch raises a flag in the game state and
 * hides an optional object. The subscription outlasts the first touch, so later ones repeat both
 * steps.
 */
#include "runner/StartOnTap.h"

#include "game_state/GameStateControl.h"
#include "input_ui/InputManager.h"

namespace Kestrum::_Player {

void StartOnTap::OnStart() {
    if (auto* input = Kestrum::_Core::InputManager::I()) input->OnTouchDown.Subscribe(this, &StartOnTap::TouchDown);
}

void StartOnTap::OnDestroy() {
    // Names the same object and method as OnStart.
    if (auto* input = Kestrum::_Core::InputManager::I()) input->OnTouchDown.Unsubscribe(this, &StartOnTap::TouchDown);
}

void StartOnTap::TouchDown() {
    if (auto* control = Kestrum::_GameStateControl::GameStateControl::I()) control->isStartInputPressed = true;
    if (hideOnStart) hideOnStart->SetActive(false);
}

void StartOnTap::Reflect(eng::TypeBuilder<StartOnTap>& type) {
    type.Field("hideOnStart", &StartOnTap::hideOnStart);
}

} // namespace Kestrum::_Player
