#include "core/LevelManager.h"

#include <stdexcept>
#include <string>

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
    eng::SceneManager::LoadScene(_currentSceneIndex);
    OnResetLevel().Raise();
}

} // namespace Kestrum::_Core
