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
    eng::TypeRegistry::Register<GameStateControl>("Kestrum::_GameStateControl::GameStateControl");
    eng::TypeRegistry::Register<FreezeTime>("Kestrum::_GameStateControl::FreezeTime");
    eng::TypeRegistry::Register<StopInputs>("Kestrum::_GameStateControl::StopInputs");
    eng::TypeRegistry::Register<ReplayButtonCreator>("Kestrum::_GameStateControl::ReplayButtonCreator");
    eng::TypeRegistry::Register<StopMovement>("Kestrum::_GameStateControl::StopMovement");
    eng::TypeRegistry::Register<ResetLevel>("Kestrum::_GameStateControl::ResetLevel");
}

} // namespace Vanto
