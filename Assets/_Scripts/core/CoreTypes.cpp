/*
 * Registers the core components with the engine's type registry, each under a string name and with
 * a one-line description. No call uses another's result; a new core component needs its include
 * above and a call here.
 */
#include "GameTypes.h"
#include "core/Analytics.h"
#include "core/ApplicationManager.h"
#include "core/Bootstrap.h"
#include "core/CurrencyManager.h"
#include "core/DebugManager.h"
#include "core/PhysicsManager.h"
#include "core/StartupSceneLoader.h"
#include "data/TypeRegistry.h"

namespace Vanto {

void RegisterCoreTypes() {
    eng::TypeRegistry::Register<Kestrum::_Core::ApplicationManager>(
        "Kestrum::_Core::ApplicationManager",
        "Fixes the frame rate when it is created: vertical sync off, then the target frame rate.");
    // Bootstrap and Analytics are declared in the global namespace, so their registered names have
    // no prefix.
    eng::TypeRegistry::Register<Bootstrap>("Bootstrap",
                                           "Runs the short start-up wait of the application (0.3 s of real time).");
    eng::TypeRegistry::Register<Analytics>("Analytics", "Where the publisher's analytics service would be started; the "
                                                        "engine's service needs no start-up, so it does nothing.");
    eng::TypeRegistry::Register<Kestrum::_Core::CurrencyManager>("Kestrum::_Core::CurrencyManager",
                                                                 "Holds the player's amount of a resource.");
    // The quit key and the toggle work at any time; DebugManager::HandleInput returns before the
    // other shortcuts unless debug mode is on.
    eng::TypeRegistry::Register<Kestrum::_Core::DebugManager>(
        "Kestrum::_Core::DebugManager", "Developer keys: quit, the debug-mode toggle (Left Control with F1 together) "
                                        "and, in debug mode, level and game shortcuts.");
    eng::TypeRegistry::Register<Kestrum::_Core::PhysicsManager>(
        "Kestrum::_Core::PhysicsManager",
        "Global physics tuning: the gravity scale that custom-gravity bodies use when they follow the global scale.");
    // Index 1 is also what DebugManager's restart-game key loads, so both have to change if the
    // first level scene moves.
    eng::TypeRegistry::Register<Kestrum::_Core::StartupSceneLoader>(
        "Kestrum::_Core::StartupSceneLoader",
        "The start-up scene's hand-over: loads the game's first scene (build index 1) at its first frame.");
}

} // namespace Vanto
