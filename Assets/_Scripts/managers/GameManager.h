#pragma once

#include "camera/CameraManager.h"
#include "core/Object.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "framework/SingletonBehaviour.h"
#include "input_ui/UIManager.h"
#include "managers/Level.h"
#include "player/Player.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace Managers {

class LevelManager;

/// Runs the level cycle: sets up the level to play at the first frame, shows the start screen, starts the level
/// from the start button, turns progress into the fill bar, the percent text and the next-level button, swaps
/// levels behind a fade for next, restart, skip and previous, and reports level start and completion to the
/// analytics service. The only caller of the four level broadcasts.
class GameManager : public Vanto::SingletonBehaviour<GameManager> {
public:
    /// The progress from which a level is done: the next-level button comes up.
    static constexpr float ReadyProgress = 0.99f;
    /// The level just set up: the catalogue's latest copy, or the level placed in the scene while the catalogue has
    /// loaded none (a valid placed level is played instead of the saved one); null when there is neither.
    static ::Level* PlayedLevel();
    /// The progress bar; its parent object is the container that is shown and hidden.
    eng::Ref<eng::Image> fillBar;
    /// The percent label.
    eng::Ref<eng::Text> percentText;
    /// A level placed in the scene for testing: when present and valid it is played instead of the catalogue's
    /// saved level.
    eng::Ref<::Level> level;

    /// The level object returned by the latest next, restart, skip or previous request, or null.
    eng::SceneObject* ActiveLevel() const { return _activeLevel.Get(); }
    /// The player root, or null.
    Kestrum::Player* Player() const { return player.Get(); }
    /// The HUD, or null.
    Kestrum::UIManager* UIManager() const { return Kestrum::UIManager::Instance(); }
    /// The camera manager, or null.
    Kestrum::CameraManager* CameraManager() const { return Kestrum::CameraManager::Instance(); }
    /// Whether a level swap is under way (from its request until the screen has faded out and the new level is
    /// set up); swap requests made meanwhile are ignored.
    bool IsSwapping() const { return _swapping; }

    /// The first-frame set-up: physics options, the buttons, the level to play, the fade-in, level initialized.
    void OnStart() override;
    /// The start screen: controls off, only the start button, fill bar hidden, the new level in, out-of-game
    /// camera.
    void OnLevelInitialized() override;
    /// Play: fill bar at 0 %, controls on, in-game camera, buttons hidden, the analytics start event.
    void OnLevelStarted() override;

    /// Advances to the next level behind a fade and reports the level as completed.
    void NextLevelButtonClicked();
    /// Reloads the current level behind a fade.
    void RestartButtonClicked();
    /// Advances to the next level behind a fade, without the analytics event.
    void SkipLevelButtonClicked();
    /// Goes back one level behind a fade.
    void LoadPreviousLevel();
    /// Out-of-game camera, then level finished for everyone.
    void LevelFinished(bool success);
    /// Development command: forgets every saved setting, so the next start begins at the first level.
    void ResetSettings();

    static void Reflect(eng::TypeBuilder<GameManager>& type);

private:
    bool InitializeLevel(::Level& lvl);
    bool InitializeLevel(eng::SceneObject* levelObject);
    void ProgressChanged(float progress);
    void StartButtonClicked();
    /// Loads the new level with the catalogue's `load` and fades out toward it; false (and nothing loaded) while
    /// another swap is under way or without a catalogue.
    bool BeginSwap(eng::SceneObject* (LevelManager::*load)());
    void FadedOut();
    void FadedIn();
    /// Fades with the screen fade and calls `then` on this manager once it is done (at once without a fade).
    void Fade(float start, float end, void (GameManager::*then)());

    eng::Ref<Kestrum::Player> player;
    eng::Ref<eng::SceneObject> _activeLevel;
    bool _swapping = false;
    bool _swapLoaded = false;
    // The overview shows the finished model (from the next-level button until the next level starts).
    bool _showingResult = false;
};

} // namespace Managers
