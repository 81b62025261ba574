/*
 * Installs the scene loader and the engine modules, then registers the game's component types and
 * the two demo components. Launcher::Prepare calls it once the asset root is set and before it
 * reads the build list, so the types are registered before the first scene loads.
 */
#include "EngineModules.h"

#include "DemoControls.h"
#include "GameTypes.h"
#include "SurfaceBumps.h"
#include "data/SceneLoader.h"

#include "analytics/AnalyticsModule.h"
#include "animation/AnimationModule.h"
#include "audio/Audio.h"
#include "input/InputModule.h"
#include "paint/PaintModule.h"
#include "physics/PhysicsModule.h"
#include "render/RenderModule.h"
#include "ui/UiModule.h"

namespace app {

void InstallEngineModules() {
    eng::SceneLoader::Install();
    eng::InstallPhysicsModule();
    eng::InstallRenderModule();
    eng::InstallInputModule();
    eng::InstallUiModule();
    eng::InstallAnimationModule();
    eng::InstallPaintModule();
    eng::InstallAnalyticsModule();
    eng::InstallAudioModule();
    Vanto::RegisterGameTypes();
    // The executable's own demo components.
    SurfaceBumps::Register();
    DemoControls::Register();
}

} // namespace app
