#include "EngineModules.h"

#include "DemoControls.h"
#include "SurfaceBumps.h"
#include "data/SceneLoader.h"

// Modules join the build as they are written; each one that is there is installed.
#if __has_include("physics/PhysicsModule.h")
#include "physics/PhysicsModule.h"
#define VANTO_HAS_PHYSICS 1
#endif
#if __has_include("render/RenderModule.h")
#include "render/RenderModule.h"
#define VANTO_HAS_RENDER 1
#endif
#if __has_include("input/InputModule.h")
#include "input/InputModule.h"
#define VANTO_HAS_INPUT 1
#endif
#if __has_include("ui/UiModule.h")
#include "ui/UiModule.h"
#define VANTO_HAS_UI 1
#endif
#if __has_include("animation/AnimationModule.h")
#include "animation/AnimationModule.h"
#define VANTO_HAS_ANIMATION 1
#endif
#if __has_include("paint/PaintModule.h")
#include "paint/PaintModule.h"
#define VANTO_HAS_PAINT 1
#endif
#if __has_include("analytics/AnalyticsModule.h")
#include "analytics/AnalyticsModule.h"
#define VANTO_HAS_ANALYTICS 1
#endif

namespace app {

void InstallEngineModules() {
    eng::SceneLoader::Install();
#ifdef VANTO_HAS_PHYSICS
    eng::InstallPhysicsModule();
#endif
#ifdef VANTO_HAS_RENDER
    eng::InstallRenderModule();
#endif
#ifdef VANTO_HAS_INPUT
    eng::InstallInputModule();
#endif
#ifdef VANTO_HAS_UI
    eng::InstallUiModule();
#endif
#ifdef VANTO_HAS_ANIMATION
    eng::InstallAnimationModule();
#endif
#ifdef VANTO_HAS_PAINT
    eng::InstallPaintModule();
#endif
#ifdef VANTO_HAS_ANALYTICS
    eng::InstallAnalyticsModule();
#endif
    // The executable's own demo components.
    SurfaceBumps::Register();
    DemoControls::Register();
}

} // namespace app
