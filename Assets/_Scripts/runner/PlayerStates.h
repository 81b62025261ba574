#pragma once

#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "framework/Singleton.h"

namespace Kestrum::_Player {

class PlayerAnimations;

/// The runner player's state; every change of state plays the matching animation once, through the object's
/// PlayerAnimations (found when first needed, so it may be added after this component; without one it warns once).
class PlayerStates : public Kestrum::_Core::Helpers::Singleton<PlayerStates> {
public:
    /// The runner's states, in this order.
    enum class States { Idle = 0, Run = 1, Jump = 2, Fly = 3, FlyToFall = 4, Fall = 5, Death = 6 };

    /// Flags for game code; the kit itself does not read them.
    bool isMovableState = true;
    bool isVulnerable = true;

    void OnCreate() override;

    /// The current state.
    States CurrentState() const { return _currentState; }
    /// Changes the state and plays its animation; the same state again does nothing.
    void SetCurrentState(States state);

    static void Reflect(eng::TypeBuilder<PlayerStates>& type);

private:
    eng::Ref<PlayerAnimations> _playerAnimations;
    States _currentState = States::Idle;
    bool _warnedNoAnimations = false;
};

/// The enumerator name of a state ("FlyToFall").
const char* StateName(PlayerStates::States state);

} // namespace Kestrum::_Player
