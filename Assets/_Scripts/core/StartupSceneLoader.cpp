#include "core/StartupSceneLoader.h"

#include "core/LevelManager.h"

namespace Kestrum::_Core {

void StartupSceneLoader::OnStart() {
    // An index outside the build list raises the loader's "Out of build range" error, which the frame loop logs.
    LevelManager::LoadLevel(sceneIndex);
}

void StartupSceneLoader::Reflect(eng::TypeBuilder<StartupSceneLoader>& type) {
    type.Field("sceneIndex", &StartupSceneLoader::sceneIndex);
}

} // namespace Kestrum::_Core
