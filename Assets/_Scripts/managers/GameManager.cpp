#include "managers/GameManager.h"

#include "analytics/AnalyticsService.h"
#include "core/Application.h"
#include "core/Log.h"
#include "data/SettingsStore.h"
#include "input_ui/FadeHandler.h"
#include "input_ui/ProgressDisplay.h"
#include "managers/LevelManager.h"
#include "physics/Physics.h"

namespace Managers {

namespace {

// The container of the fill bar: the bar's parent object.
eng::SceneObject* FillBarContainer(const eng::Ref<eng::Image>& fillBar) {
    eng::Image* bar = fillBar.Get();
    eng::Transform* parent = bar ? bar->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetSceneObject() : nullptr;
}

int CurrentLevelIndex() {
    LevelManager* catalogue = LevelManager::Instance();
    return catalogue ? catalogue->CurrentLevelIndex() : 0;
}

} // namespace

void GameManager::OnStart() {
    eng::Physics::SetReuseCollisionCallbacks(true);
    eng::Physics::SetAutoSyncTransforms(false);

    if (Kestrum::UIManager* ui = UIManager()) {
        if (ui->startButton && ui->startButton->button)
            ui->startButton->button->OnClick.Subscribe(this, &GameManager::StartButtonClicked);
        if (ui->nextLevelButton && ui->nextLevelButton->button)
            ui->nextLevelButton->button->OnClick.Subscribe(this, &GameManager::NextLevelButtonClicked);
    }

    if (level && level->Validate()) {
        // A level placed in the scene is played as it is: the catalogue and the saved index stay untouched.
        InitializeLevel(*level);
    } else {
        LevelManager* catalogue = LevelManager::Instance();
        // One attempt: loading the same saved index again would give the same level and the same outcome.
        eng::SceneObject* levelObject = catalogue ? catalogue->LoadLevel(catalogue->ResumeLevel()) : nullptr;
        if (!levelObject) {
            if (!catalogue) {
                eng::Log::Warning("Level could not be found. Exiting...");
                eng::Application::Quit();
            }
            eng::Log::Warning(eng::Format("{0}: no level to play; the game does not start", GetSceneObject().Path()));
            return;
        }
        // A level that does not pass its check is still shown; it only gets no player and no progress.
        InitializeLevel(levelObject);
        catalogue->ActivateLoadedLevel();
    }

    if (Kestrum::UIManager* ui = UIManager()) ui->StartFadeIn(0.5f);
    TriggerLevelInitialized();
}

bool GameManager::InitializeLevel(::Level& lvl) {
    if (!lvl.Validate()) return false;
    if (Kestrum::Player* p = Player()) p->Init(lvl);
    // Never unsubscribed: the subscription goes away with the level object.
    lvl.progressHandler->OnProgressChanged.Subscribe(this, &GameManager::ProgressChanged);
    return true;
}

bool GameManager::InitializeLevel(eng::SceneObject* levelObject) {
    ::Level* lvl = levelObject ? levelObject->GetComponent<::Level>() : nullptr;
    return lvl && InitializeLevel(*lvl);
}

void GameManager::OnLevelInitialized() {
    _showingResult = false;
    if (Kestrum::Player* p = Player()) p->EnableControls(false);
    if (Kestrum::UIManager* ui = UIManager()) {
        ui->HideAll();
        if (ui->startButton) ui->startButton->Enable(true);
    }
    if (eng::SceneObject* container = FillBarContainer(fillBar)) container->SetActive(false);
    if (LevelManager* catalogue = LevelManager::Instance()) catalogue->ActivateLoadedLevel();
    if (Kestrum::CameraManager* cameras = CameraManager()) {
        cameras->SwitchToCam(Kestrum::CameraTag::OutGame);
        // The new level comes in behind the fade: the camera is already where it would settle, so it does not
        // swing while the screen clears.
        cameras->SettleCam();
    }
}

::Level* GameManager::PlayedLevel() {
    if (LevelManager* catalogue = LevelManager::Instance())
        if (eng::SceneObject* copy = catalogue->CurrentLevel()) return copy->GetComponent<::Level>();
    if (GameManager* manager = Instance())
        if (::Level* placed = manager->level.Get(); placed && placed->Validate()) return placed;
    return nullptr;
}

void GameManager::StartButtonClicked() {
    TriggerLevelStarted();
}

void GameManager::OnLevelStarted() {
    _showingResult = false;
    if (eng::SceneObject* container = FillBarContainer(fillBar)) container->SetActive(true);
    if (fillBar) fillBar->SetFillAmount(0.0f);
    if (percentText) percentText->text = "0%";
    if (Kestrum::Player* p = Player()) p->EnableControls(true);
    if (Kestrum::CameraManager* cameras = CameraManager()) cameras->SwitchToCam(Kestrum::CameraTag::InGame);
    if (Kestrum::UIManager* ui = UIManager()) ui->HideAll();
    eng::AnalyticsService::ProgressEvent(eng::ProgressKind::Start, CurrentLevelIndex());
}

void GameManager::ProgressChanged(float progress) {
    Kestrum::ProgressDisplay::Show(fillBar, percentText, progress);
    // Nothing here hides the button again; the next level initialized does.
    if (progress < ReadyProgress) return;
    if (Kestrum::UIManager* ui = UIManager(); ui && ui->nextLevelButton) ui->nextLevelButton->Enable(true);
    // The finished model is the reward: the overview shows it whole, at once, while the button waits. The next
    // level started turns back to the close camera.
    if (_showingResult) return;
    _showingResult = true;
    if (Kestrum::CameraManager* cameras = CameraManager()) {
        cameras->SwitchToCam(Kestrum::CameraTag::OutGame);
        cameras->SettleCam();
    }
}

bool GameManager::BeginSwap(eng::SceneObject* (LevelManager::*load)()) {
    // The next-level button stays clickable while the screen fades out: a second request would load another
    // copy before the first swap has retired the playing one, which would then stay in the scene for good.
    if (_swapping) return false;
    LevelManager* catalogue = LevelManager::Instance();
    if (!catalogue) return false;
    _swapping = true;
    eng::SceneObject* loaded = (catalogue->*load)();
    _activeLevel = eng::Ref<eng::SceneObject>(loaded);
    _swapLoaded = loaded != nullptr;
    // The old level stays active and visible while the screen fades out; the controls stay as they were.
    Fade(0.0f, 1.0f, &GameManager::FadedOut);
    return true;
}

void GameManager::NextLevelButtonClicked() {
    // The catalogue already holds the new level's index here, so the completion names the level being loaded.
    if (BeginSwap(&LevelManager::LoadNextLevel))
        eng::AnalyticsService::ProgressEvent(eng::ProgressKind::Complete, CurrentLevelIndex());
}

void GameManager::SkipLevelButtonClicked() {
    BeginSwap(&LevelManager::LoadNextLevel);
}

void GameManager::RestartButtonClicked() {
    BeginSwap(&LevelManager::RestartLevel);
}

void GameManager::LoadPreviousLevel() {
    BeginSwap(&LevelManager::LoadPreviousLevel);
}

void GameManager::FadedOut() {
    TriggerLevelClosed();
    _swapping = false;
    // A failed load has already logged why and asked the application to quit: there is no level to set up.
    if (!_swapLoaded) return;
    if (InitializeLevel(_activeLevel.Get())) {
        TriggerLevelInitialized();
    } else {
        eng::Log::Warning("Level could not initialized");
        // The level being played goes on; the copy that failed must not be the one a later swap keeps.
        if (LevelManager* catalogue = LevelManager::Instance()) catalogue->DiscardLoadedLevel();
    }
    Fade(1.0f, 0.0f, &GameManager::FadedIn);
}

void GameManager::FadedIn() {}

void GameManager::Fade(float start, float end, void (GameManager::*then)()) {
    // The fade may outlive this manager; the handle makes the late call a no-op instead of a dangling one.
    eng::Ref<GameManager> self(this);
    auto done = [self, then] {
        if (GameManager* manager = self.Get()) (manager->*then)();
    };
    if (FadeHandler* fade = FadeHandler::I())
        fade->StartFade(start, end, 1.0f, done);
    else
        done();
}

void GameManager::LevelFinished(bool success) {
    if (Kestrum::CameraManager* cameras = CameraManager()) cameras->SwitchToCam(Kestrum::CameraTag::OutGame);
    TriggerLevelFinished(success);
}

void GameManager::ResetSettings() {
    eng::SettingsStore& settings = eng::SettingsStore::Main();
    settings.DeleteAll();
    settings.Save();
}

void GameManager::Reflect(eng::TypeBuilder<GameManager>& type) {
    type.Field("player", &GameManager::player)
        .Field("fillBar", &GameManager::fillBar)
        .Field("percentText", &GameManager::percentText)
        .Field("level", &GameManager::level);
}

} // namespace Managers
