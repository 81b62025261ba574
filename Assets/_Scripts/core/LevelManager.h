#pragma once

#include <functional>

#include "core/Event.h"

namespace Kestrum::_Core {

/// Treats each scene of the build as one level: loads scenes by build index (1 to count − 1), steps between
/// them, reloads the current one and announces the reset. Not to be confused with the game's level catalogue
/// (Managers::LevelManager), which swaps level objects inside one scene.
class LevelManager {
public:
    /// Handler of the reset event.
    using ResetHandler = std::function<void()>;

    /// Build index of the scene LoadLevel loaded last (0 until then, whatever scene the game started in).
    static int CurrentSceneIndex() { return _currentSceneIndex; }
    /// A level-ended marker for game code; every reset clears it.
    static inline bool levelEnded = false;
    /// Raised by RestartLevel, right after the reload is requested.
    static eng::Event<>& OnResetLevel();

    /// Loads the scene with this build index in place of the current one. Throws std::out_of_range
    /// ("{index} Out of build range") for an index outside 1 to count − 1, changing nothing.
    static void LoadLevel(int sceneIndex);
    /// Reloads the scene CurrentSceneIndex and raises OnResetLevel; when the build list no longer holds that index,
    /// logs an error and changes nothing (no reload, no event).
    static void RestartLevel();
    /// LoadLevel(CurrentSceneIndex + 1).
    static void NextLevel() { LoadLevel(_currentSceneIndex + 1); }
    /// LoadLevel(CurrentSceneIndex − 1).
    static void PreviousLevel() { LoadLevel(_currentSceneIndex - 1); }

private:
    static inline int _currentSceneIndex = 0;
};

} // namespace Kestrum::_Core
