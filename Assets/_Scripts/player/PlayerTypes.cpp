/*
 * Enters the surface-walking player's component types in the type registry, each under its full
 * name with a short description. The names are strings written separately from the template
 * arguments, so renaming a class leaves its registered name as it was. The qualification matters
 * because the runner registers its own PlayerMovement and PlayerAnimations under Kestrum::_Player.
 */
#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "player/Player.h"
#include "player/PlayerAnimations.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerMovement.h"
#include "player/PlayerSurfaceDetector.h"

namespace Vanto {

void RegisterPlayerTypes() {
    eng::TypeRegistry::Register<Kestrum::Player>("Kestrum::Player",
                                                 "The player root: places the player at each level's start, hands the "
                                                 "level and the controls switch to its parts.");
    // The base is abstract, Init being pure virtual, so only parts derived from it can be
    // instantiated.
    eng::TypeRegistry::Register<Kestrum::PlayerBehaviour>("Kestrum::PlayerBehaviour",
                                                          "Base of the player's parts: each receives every level the "
                                                          "player is set up for and follows its controls switch.");
    eng::TypeRegistry::Register<Kestrum::PlayerSurfaceDetector>(
        "Kestrum::PlayerSurfaceDetector", "Finds the walkable surface below the player and the farthest walkable point "
                                          "ahead by rays along the player's own down.");
    eng::TypeRegistry::Register<Kestrum::PlayerMovement>(
        "Kestrum::PlayerMovement",
        "Drives the player over the surface toward the joystick direction, its up following the surface normal.");
    eng::TypeRegistry::Register<Kestrum::PlayerAnimations>(
        "Kestrum::PlayerAnimations", "The running animation: tells the body and wheel controllers whether the player "
                                     "runs and how fast, as a multiple of baseSpeed.");
}

} // namespace Vanto
