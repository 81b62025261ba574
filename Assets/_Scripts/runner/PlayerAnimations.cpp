/*
 * Feeds the runner's animator from two sides: physics steps turn the body's velocity into movement
 * flags, while PlayerStates asks for an animation when the state changes.
 */
#include "runner/PlayerAnimations.h"

#include <cmath>
#include <string>

#include "animation/Animator.h"
#include "core/SceneObject.h"
#include "physics/Rigidbody.h"
#include "render/SpriteRenderer.h"
#include "runner/PlayerAnimationHashes.h"
#include "runner/PlayerMovement.h"

namespace Kestrum::_Player {

void PlayerAnimations::OnCreate() {
    Singleton::OnCreate();
    _animator = eng::Ref<eng::Animator>(GetComponent<eng::Animator>());
    _playerMovement = eng::Ref<PlayerMovement>(GetComponent<PlayerMovement>());
    spriteRenderer = eng::Ref<eng::SpriteRenderer>(GetComponent<eng::SpriteRenderer>());
}

void PlayerAnimations::OnFixedUpdate() {
    // The body is PlayerMovement's, filled in by its own OnCreate, so it is tested here on every
    // step.
    if (!_animator || !_animator->HasController() || !_playerMovement || !_playerMovement->rb) return;
    const eng::Vector3 v = _playerMovement->rb->Velocity();
    // Rising and falling both count: at the default tolerance a speed of -0.5 sets the flag, 0.4
    // exactly does not.
    _animator->SetBool(PlayerAnimationHashes::VerSpeed, std::fabs(v.y) > tolerance);
    _animator->SetBool(PlayerAnimationHashes::HorSpeed, std::fabs(v.x) > tolerance);
}

void PlayerAnimations::PlayAnimation(PlayerStates::States state) {
    if (!_animator || !_animator->HasController()) return;
    // Run plays "CharacterRun", so StateName's texts must match the controller's state names.
    _animator->Play(std::string("Character") + StateName(state));
}

void PlayerAnimations::PlayAnimation(int animationHash, float speed) {
    if (!_animator) return;
    _animator->SetFloat(PlayerAnimationHashes::AnimSpeed, speed);
    _animator->Play(animationHash);
}

void PlayerAnimations::Reflect(eng::TypeBuilder<PlayerAnimations>& type) {
    type.Field("tolerance", &PlayerAnimations::tolerance).Field("spriteRenderer", &PlayerAnimations::spriteRenderer);
}

} // namespace Kestrum::_Player
