#include "game_state/ResetLevel.h"

#include "core/SceneManager.h"
#include "game_state/GameStateControl.h"

namespace Kestrum::_GameStateControl {

void ResetLevel::Reset() {
    eng::SceneManager::LoadScene(eng::SceneManager::ActiveSceneIndex());
    // Raised after the reload request, so reactions still subscribed now (time frozen, input blocked) undo
    // themselves; the reload itself happens at the end of the frame.
    if (GameStateControl* control = GameStateControl::I()) control->ResetResults();
}

} // namespace Kestrum::_GameStateControl
