/*
 * Holds the runner's state and turns each change into one animation request. PlayerMovement sets
 * Run and FlyToFall here, and PlayerAnimations builds the animator state name from StateName.
 */
#include "runner/PlayerStates.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "runner/PlayerAnimations.h"

namespace Kestrum::_Player {

const char* StateName(PlayerStates::States state) {
    // Indexed by the enum's values, so a new state needs its name at the same position and a
    // higher bound below.
    static constexpr const char* Names[] = {"Idle", "Run", "Jump", "Fly", "FlyToFall", "Fall", "Death"};
    const int index = static_cast<int>(state);
    return index >= 0 && index < 7 ? Names[index] : "None";
}

void PlayerStates::OnCreate() {
    Singleton::OnCreate();
    _playerAnimations = eng::Ref<PlayerAnimations>(GetComponent<PlayerAnimations>());
}

void PlayerStates::SetCurrentState(States state) {
    // The state starts as Idle, so asking for Idle first plays nothing.
    if (state == _currentState) return;
    // Stored before the lookup, so the state changes even when no animation can play.
    _currentState = state;
    // Looked up again while missing: the animations may have been added to the object after this component.
    if (!_playerAnimations) _playerAnimations = eng::Ref<PlayerAnimations>(GetComponent<PlayerAnimations>());
    if (_playerAnimations) {
        _playerAnimations->PlayAnimation(state);
    } else if (!_warnedNoAnimations) {
        _warnedNoAnimations = true;
        eng::Log::Warning(GetSceneObject().Path() +
                          " (Kestrum::_Player::PlayerStates): no PlayerAnimations on the object; states play no "
                          "animation");
    }
}

void PlayerStates::Reflect(eng::TypeBuilder<PlayerStates>& type) {
    type.Field("isMovableState", &PlayerStates::isMovableState).Field("isVulnerable", &PlayerStates::isVulnerable);
}

} // namespace Kestrum::_Player
