/*
 * Feeds the body and wheel controllers from what the player does each frame. The flag follows the
 * joystick while the speed follows the distance really covered, so a held stick with no movement
 * gives running at speed 0. Either controller may be missing.
 */
#include "player/PlayerAnimations.h"

#include "core/Time.h"
#include "player/Player.h"
#include "player/PlayerAnimHashes.h"

namespace Kestrum {

void PlayerAnimations::SetIsRunning(bool running) {
    _isRunning = running;
    if (eng::Animator* body = animator.Get()) body->SetBool(PlayerAnimHashes::IsRunning, running);
    if (eng::Animator* wheel = wheelAnimator.Get()) wheel->SetBool(PlayerAnimHashes::IsRunning, running);
}

void PlayerAnimations::SetRunSpeed(float runSpeed) {
    _runSpeed = runSpeed;
    if (eng::Animator* body = animator.Get()) body->SetFloat(PlayerAnimHashes::RunSpeed, runSpeed);
    if (eng::Animator* wheel = wheelAnimator.Get()) wheel->SetFloat(PlayerAnimHashes::RunSpeed, runSpeed);
}

// Moving 0.1 units in 0.02 s is 5 units per second; with baseSpeed 4 that makes a run speed of
// 1.25.
void PlayerAnimations::OnUpdate() {
    Kestrum::Player* player = Player();
    SetIsRunning(player && player->IsInputActive());
    const eng::Vector3 position = GetTransform().Position();
    const float dt = eng::Time::DeltaTime();
    // A frozen frame (time scale 0) covers no distance in no time: the speed keeps its last value instead of
    // becoming 0 / 0.
    if (_isRunning && dt > 0.0f) SetRunSpeed(eng::Vector3::Distance(position, _prevPosition) / dt / baseSpeed);
    // Also updated while not running; otherwise the first running frame would count all movement
    // since the last run.
    _prevPosition = position;
}

void PlayerAnimations::Init(Level& level) {
    (void)level;
    SetIsRunning(false);
    _prevPosition = GetTransform().Position();
}

void PlayerAnimations::Reflect(eng::TypeBuilder<PlayerAnimations>& type) {
    type.Field("animator", &PlayerAnimations::animator)
        .Field("wheelAnimator", &PlayerAnimations::wheelAnimator)
        .Field("baseSpeed", &PlayerAnimations::baseSpeed);
}

} // namespace Kestrum
