#pragma once

#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_Core {

/// The start-up scene's hand-over: at its first frame it loads the game's first scene through the scene-index
/// loader (build index 1 by default), so that the scene loader's restart and stepping count from there.
class StartupSceneLoader : public eng::Behaviour {
public:
    /// The build index of the scene to load; scene 0 is the start-up scene itself.
    int sceneIndex = 1;

    void OnStart() override;

    static void Reflect(eng::TypeBuilder<StartupSceneLoader>& type);
};

} // namespace Kestrum::_Core
