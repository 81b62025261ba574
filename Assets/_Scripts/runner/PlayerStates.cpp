#include "runner/PlayerStates.h"

#include "core/SceneObject.h"
#include "runner/PlayerAnimations.h"

namespace Kestrum::_Player {

const char* StateName(PlayerStates::States state) {
    static constexpr const char* Names[] = {"Idle", "Run", "Jump", "Fly", "FlyToFall", "Fall", "Death"};
    const int index = static_cast<int>(state);
    return index >= 0 && index < 7 ? Names[index] : "None";
}

void PlayerStates::OnCreate() {
    Singleton::OnCreate();
    _playerAnimations = eng::Ref<PlayerAnimations>(GetComponent<PlayerAnimations>());
}

void PlayerStates::SetCurrentState(States state) {
    if (state == _currentState) return;
    _currentState = state;
    if (_playerAnimations) _playerAnimations->PlayAnimation(state);
}

void PlayerStates::Reflect(eng::TypeBuilder<PlayerStates>& type) {
    type.Field("isMovableState", &PlayerStates::isMovableState).Field("isVulnerable", &PlayerStates::isVulnerable);
}

} // namespace Kestrum::_Player
