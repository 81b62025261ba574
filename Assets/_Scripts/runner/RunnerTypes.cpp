/*
 * Enters the runner's component types in the type registry under their full names. At run time
 * they form two chains. PlayerMovement waits for the game state's start flag, then sets states on
 * PlayerStates, which has PlayerAnimations play them. PlayerCollisions receives the contacts and
 * calls Interact on a touched object, which is how a DeathZone ends the game.
 */
#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "runner/DeathZone.h"
#include "runner/PlayerAnimations.h"
#include "runner/PlayerCollisions.h"
#include "runner/PlayerController.h"
#include "runner/PlayerMovement.h"
#include "runner/PlayerStates.h"
#include "runner/StartOnTap.h"

namespace Vanto {

void RegisterRunnerTypes() {
    using namespace Kestrum::_Player;
    // The name is given in full as text because the using directive above shortens only the C++
    // type, not the registered name.
    eng::TypeRegistry::Register<PlayerStates>(
        "Kestrum::_Player::PlayerStates",
        "The runner player's state; every change of state plays the matching animation once.");
    eng::TypeRegistry::Register<PlayerAnimations>(
        "Kestrum::_Player::PlayerAnimations",
        "Plays the runner's state animations and drives the animator's two movement flags from the body's velocity.");
    eng::TypeRegistry::Register<PlayerMovement>("Kestrum::_Player::PlayerMovement",
                                                "The side-view runner's movement: runs along +Z, finds the ground with "
                                                "short rays, reports touching and leaving it.");
    eng::TypeRegistry::Register<PlayerCollisions>("Kestrum::_Player::PlayerCollisions",
                                                  "Turns the runner player's trigger and collision contacts into "
                                                  "shared events, and lets touched triggers react.");
    eng::TypeRegistry::Register<PlayerController>(
        "Kestrum::_Player::PlayerController",
        "Makes the runner player object reachable as PlayerController::I(); no behaviour of its own.");
    // ITriggeredByPlayer gets no entry of its own here; PlayerCollisions reaches this component
    // through that interface with GetComponent.
    eng::TypeRegistry::Register<DeathZone>(
        "Kestrum::_Player::DeathZone",
        "A trigger volume that makes the runner lose when it enters (the pit below the platforms).");
    eng::TypeRegistry::Register<StartOnTap>(
        "Kestrum::_Player::StartOnTap",
        "Sets the game state's start flag on the first touch, so a tap starts the run.");
}

} // namespace Vanto
