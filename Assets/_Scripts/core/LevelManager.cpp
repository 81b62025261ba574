#include "core/LevelManager.h"

#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "core/SceneManager.h"

namespace Kestrum::_Core {

eng::Event<>& LevelManager::OnResetLevel() {
    // The first handler, subscribed before any other can be: every reset clears the level-ended marker.
    static eng::Event<>* event = [] {
        auto* e = new eng::Event<>();
        e->Subscribe([] { levelEnded = false; });
        return e;
    }();
    return *event;
}

void LevelManager::LoadLevel(int sceneIndex) {
    const int count = eng::SceneManager::SceneCount();
    if (sceneIndex < 1 || sceneIndex >= count)
        throw std::out_of_range(std::to_string(sceneIndex) + " Out of build range");
    _currentSceneIndex = sceneIndex;
    eng::SceneManager::LoadScene(sceneIndex);
}

void LevelManager::RestartLevel() {
    // The build list may have changed since the scene was loaded; a restart is a request from play, so a list that
    // no longer holds the scene is reported and the scene plays on, with no reset announced.
    const int count = eng::SceneManager::SceneCount();
    if (_currentSceneIndex < 0 || _currentSceneIndex >= count) {
        eng::Log::Error(eng::Format("RestartLevel: scene {0} is no longer in the build list ({1} scene{2}); the "
                                    "scene is not reloaded",
                                    _currentSceneIndex, count, count == 1 ? "" : "s"));
        return;
    }
    eng::SceneManager::LoadScene(_currentSceneIndex);
    OnResetLevel().Raise();
}

} // namespace Kestrum::_Core
