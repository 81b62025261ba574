#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "player/Player.h"
#include "player/PlayerAnimations.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerMovement.h"
#include "player/PlayerSurfaceDetector.h"

namespace Vanto {

void RegisterPlayerTypes() {
    eng::TypeRegistry::Register<Kestrum::Player>("Kestrum::Player");
    eng::TypeRegistry::Register<Kestrum::PlayerBehaviour>("Kestrum::PlayerBehaviour");
    eng::TypeRegistry::Register<Kestrum::PlayerSurfaceDetector>("Kestrum::PlayerSurfaceDetector");
    eng::TypeRegistry::Register<Kestrum::PlayerMovement>("Kestrum::PlayerMovement");
    eng::TypeRegistry::Register<Kestrum::PlayerAnimations>("Kestrum::PlayerAnimations");
}

} // namespace Vanto
