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
    eng::TypeRegistry::Register<PlayerStates>("Kestrum::_Player::PlayerStates");
    eng::TypeRegistry::Register<PlayerAnimations>("Kestrum::_Player::PlayerAnimations");
    eng::TypeRegistry::Register<PlayerMovement>("Kestrum::_Player::PlayerMovement");
    eng::TypeRegistry::Register<PlayerCollisions>("Kestrum::_Player::PlayerCollisions");
    eng::TypeRegistry::Register<PlayerController>("Kestrum::_Player::PlayerController");
    eng::TypeRegistry::Register<DeathZone>("Kestrum::_Player::DeathZone");
    eng::TypeRegistry::Register<StartOnTap>("Kestrum::_Player::StartOnTap");
}

} // namespace Vanto
