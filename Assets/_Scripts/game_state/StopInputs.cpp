/*
 * Switches the input manager's canGetInput flag off on a lose and on at a reset; without a
 * manager, nothing happens.
 */
#include "game_state/StopInputs.h"

#include "input_ui/InputManager.h"

namespace Kestrum::_GameStateControl {

void StopInputs::LoseGame() {
    if (auto* input = Kestrum::_Core::InputManager::I()) input->canGetInput = false;
}

void StopInputs::ResetResult() {
    if (auto* input = Kestrum::_Core::InputManager::I()) input->canGetInput = true;
}

} // namespace Kestrum::_GameStateControl
