#include "core/DebugManager.h"

#include "core/Application.h"
#include "core/LevelManager.h"
#include "input/Input.h"
#include "managers/GameManager.h"
#include "ui/OverlayLabel.h"

namespace Kestrum::_Core {

void DebugManager::OnUpdate() {
    HandleInput();
    // The developer keys change the game for whoever plays, so a run with them live says so on screen.
    if (isDebugMode)
        eng::OverlayLabel::Draw("DEBUG", eng::OverlayLabel::Corner::BottomLeft, 12.0f,
                                eng::Color(1.0f, 0.85f, 0.2f, 1.0f));
}

void DebugManager::HandleInput() {
    using eng::Input;
    if (Input::GetKeyDown(exitKey)) eng::Application::Quit();
    // Both keys must go down in this very frame: holding Control and pressing the key later does nothing.
    if (Input::GetKeyDown(eng::KeyCode::LeftControl) && Input::GetKeyDown(editorModeKey)) isDebugMode = !isDebugMode;
    if (!isDebugMode) return;

    if (Input::GetKeyDown(invincibilityKey)) invincible = !invincible;
    Managers::GameManager* game = Managers::GameManager::Instance();
    if (Input::GetKeyDown(restartLevelKey) || Input::GetMouseButtonDown(eng::MouseButton::Middle)) {
        if (game) game->RestartButtonClicked();
    }
    // Restarting the game goes back to the first level scene; index 0 is the start-up scene, which the scene
    // loader never loads by index.
    if (Input::GetKeyDown(restartGameKey)) LevelManager::LoadLevel(1);
    if (Input::GetKeyDown(nextLevelKey) && game) game->NextLevelButtonClicked();
    if (Input::GetKeyDown(previousLevelKey) && game) game->LoadPreviousLevel();
}

void DebugManager::Reflect(eng::TypeBuilder<DebugManager>& type) {
    type.Field("invincible", &DebugManager::invincible)
        .Field("editorModeKey", &DebugManager::editorModeKey)
        .Field("invincibilityKey", &DebugManager::invincibilityKey)
        .Field("restartLevelKey", &DebugManager::restartLevelKey)
        .Field("restartGameKey", &DebugManager::restartGameKey)
        .Field("exitKey", &DebugManager::exitKey)
        .Field("nextLevelKey", &DebugManager::nextLevelKey)
        .Field("previousLevelKey", &DebugManager::previousLevelKey)
        .Field("isDebugMode", &DebugManager::isDebugMode);
}

} // namespace Kestrum::_Core
