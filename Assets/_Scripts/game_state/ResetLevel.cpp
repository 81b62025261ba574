#include "game_state/ResetLevel.h"

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "game_state/GameStateControl.h"
#include "ui/Button.h"

namespace Kestrum::_GameStateControl {

void ResetLevel::OnStart() {
    if (auto* button = GetComponent<eng::Button>()) button->OnClick.Subscribe(this, &ResetLevel::Reset);
}

void ResetLevel::OnDestroy() {
    if (auto* button = GetComponent<eng::Button>()) button->OnClick.Unsubscribe(this, &ResetLevel::Reset);
}

void ResetLevel::Reset() {
    eng::SceneManager::LoadScene(eng::SceneManager::ActiveSceneIndex());
    // Raised after the reload request, so reactions still subscribed now (time frozen, input blocked) undo
    // themselves; the reload itself happens at the end of the frame.
    if (GameStateControl* control = GameStateControl::I()) control->ResetResults();
}

} // namespace Kestrum::_GameStateControl
