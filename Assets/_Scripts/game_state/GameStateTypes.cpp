/*
 * Registers the lose-and-reset components with the engine's type registry, each under its
 * qualified name with a short description.
 */
#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "game_state/FreezeTime.h"
#include "game_state/GameStateControl.h"
#include "game_state/ReplayButtonCreator.h"
#include "game_state/ResetLevel.h"
#include "game_state/StopInputs.h"
#include "game_state/StopMovement.h"

namespace Vanto {

void RegisterGameStateTypes() {
    using namespace Kestrum::_GameStateControl;
    // The name is a separate string literal, so renaming a class or its namespace leaves the
    // registered name as it was.
    eng::TypeRegistry::Register<GameStateControl>(
        "Kestrum::_GameStateControl::GameStateControl",
        "The one place that announces a lose and a reset of the results; reacting components subscribe to it.");
    eng::TypeRegistry::Register<FreezeTime>("Kestrum::_GameStateControl::FreezeTime",
                                            "Stops game time on a lose and lets it run again on a reset.");
    eng::TypeRegistry::Register<StopInputs>("Kestrum::_GameStateControl::StopInputs",
                                            "Blocks touch input on a lose and allows it again on a reset.");
    // Like GameStateControl, this type has a Reflect that lists its fields; the other four declare
    // no fields of their own.
    eng::TypeRegistry::Register<ReplayButtonCreator>("Kestrum::_GameStateControl::ReplayButtonCreator",
                                                     "Shows the replay button on a lose and hides it on a reset.");
    // Subscribes to the losing event alone, unlike the three LoseReaction types above, which also
    // answer the reset.
    eng::TypeRegistry::Register<StopMovement>(
        "Kestrum::_GameStateControl::StopMovement",
        "Stops the side-view runner's player on a lose; the replay reloads the scene.");
    eng::TypeRegistry::Register<ResetLevel>(
        "Kestrum::_GameStateControl::ResetLevel",
        "The replay button's action: reloads the active scene and announces a reset of the results.");
}

} // namespace Vanto
