#pragma once

#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "framework/Singleton.h"
#include "runner/PlayerStates.h"

namespace eng {
class Animator;
class SpriteRenderer;
} // namespace eng

namespace Kestrum::_Player {

class PlayerMovement;

/// Plays the runner's state animations ("Character" + state name) and drives the animator's two movement flags
/// from the body's velocity.
class PlayerAnimations : public Kestrum::_Core::Helpers::Singleton<PlayerAnimations> {
public:
    /// The player's sprite renderer, for game code.
    eng::Ref<eng::SpriteRenderer> spriteRenderer;

    void OnCreate() override;
    void OnFixedUpdate() override;

    /// Plays the animator state "Character" + the state's name (nothing without a controller).
    void PlayAnimation(PlayerStates::States state);
    /// Sets the animation speed, then plays the state with this identifier.
    void PlayAnimation(int animationHash, float speed);

    static void Reflect(eng::TypeBuilder<PlayerAnimations>& type);

private:
    float tolerance = 0.4f;
    eng::Ref<eng::Animator> _animator;
    eng::Ref<PlayerMovement> _playerMovement;
};

} // namespace Kestrum::_Player
