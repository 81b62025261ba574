/*
 * Moves the runner in physics steps once the start flag is set and while movement is not
 * overridden. A step first compares the fresh ground result with the previous one to report a
 * change, then pushes the body forward, then checks for falling. That order matters, since the
 * push and the fall check both read the new isGrounded. State changes go to PlayerStates, which
 * plays the animations, and the ground events go to the listeners.
 */
#include "runner/PlayerMovement.h"

#include <algorithm>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "extensions/Ext.h"
#include "game_state/GameStateControl.h"
#include "math/MathF.h"
#include "physics/BoxCollider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "runner/PlayerStates.h"

namespace Kestrum::_Player {

namespace {

// The rays start SkinWidth above the bottom of the box, so they reach 0.115 - 0.015 = 0.1 below
// it, the same distance as the rise limit in GroundCheck.
constexpr float GroundRayLength = 0.115f;

// The collider's world box with each face moved inward by the skin width.
eng::Bounds InnerBounds(const eng::BoxCollider& box) {
    eng::Bounds b = box.WorldBounds();
    b.Expand(-2.0f * PlayerMovement::SkinWidth);
    return b;
}

} // namespace

void PlayerMovement::OnCreate() {
    Singleton::OnCreate();
    rb = eng::Ref<eng::Rigidbody>(GetComponent<eng::Rigidbody>());
    boxCollider = eng::Ref<eng::BoxCollider>(GetComponent<eng::BoxCollider>());
    _states = eng::Ref<PlayerStates>(GetComponent<PlayerStates>());
}

void PlayerMovement::OnStart() {
    if (!rb || !boxCollider) {
        eng::Log::Warning(GetSceneObject().Path() + ": the runner's movement needs a rigid body and a box collider");
        return;
    }
    const float width = InnerBounds(*boxCollider).Size().x;
    // A box 1.0 wide has an inner width of 0.97: 0.97 / 0.2 = 4.85 rounds to 5 rays, spaced 0.97 /
    // 4 = 0.2425 apart. The minimum of 2 keeps the division below from dividing by zero.
    _verticalRayCount = std::max(eng::math::RoundToInt(width / RayGap), 2);
    _verticalRaySpacing = width / static_cast<float>(_verticalRayCount - 1);
}

void PlayerMovement::OnFixedUpdate() {
    const auto* control = Kestrum::_GameStateControl::GameStateControl::I();
    if (!control || !control->isStartInputPressed || isMovementOverriden) return;
    if (!rb || !boxCollider) return;
    GroundCheck();
    if (_wasGrounded && !isGrounded)
        LeaveGround();
    else if (!_wasGrounded && isGrounded)
        TouchGround();
    Run();
    FallCheck();
}

void PlayerMovement::GroundCheck() {
    _wasGrounded = isGrounded;
    // Cleared first, so both the early return and a fan of rays without a hit leave the player in
    // the air.
    isGrounded = false;
    // Rising faster than the rays reach: the body is leaving the ground, whatever lies below.
    if (rb->Velocity().y * eng::Time::FixedDeltaTime() > 0.1f) return;
    _raycastOrigin = InnerBounds(*boxCollider).Min();
    for (int i = 0; i < _verticalRayCount; ++i) {
        const eng::Vector3 origin =
            _raycastOrigin + eng::Vector3(0, 0, 1) * (_verticalRaySpacing * static_cast<float>(i));
        eng::RaycastHit hit;
        // The nearest hit decides: a trigger volume met first does not count as ground.
        if (eng::Physics::Raycast(origin, eng::Vector3::Down(), hit, GroundRayLength, groundCheckLayerMask) &&
            hit.collider && !hit.collider->IsTrigger()) {
            isGrounded = true;
            return;
        }
    }
}

void PlayerMovement::TouchGround() {
    if (PlayerStates* states = PlayerStates::I()) states->SetCurrentState(PlayerStates::States::Run);
    OnTouchGround.Raise();
}

void PlayerMovement::Run() {
    if (gainSpeedOnlyWhileRunning && !isGrounded) return;
    // The run speed is a threshold, not a clamp: the last push may carry the body slightly past
    // it, and a faster body is not slowed here.
    if (rb->Velocity().z < runSpeed) rb->AddForce(eng::Vector3(0, 0, 1) * accelerationSpeed, eng::ForceMode::Force);
}

void PlayerMovement::FallCheck() {
    if (isGrounded || !(Kestrum::_Core::Helpers::Ext::Format(rb->Velocity().y, 3) < 0.0f)) return;
    // Repeated on each sinking step, but SetCurrentState ignores an unchanged state, so the
    // animation does not restart. The event below has no such filter, so its listeners must accept
    // repeats.
    if (_states) _states->SetCurrentState(PlayerStates::States::FlyToFall);
    LeaveGround();
}

// When called from outside while the rays still meet ground, the next active step sees a change
// from false to true and reports a new touch.
void PlayerMovement::LeaveGround() {
    isGrounded = false;
    OnLeaveGround.Raise();
}

void PlayerMovement::Reflect(eng::TypeBuilder<PlayerMovement>& type) {
    type.Field("gainSpeedOnlyWhileRunning", &PlayerMovement::gainSpeedOnlyWhileRunning)
        .Field("accelerationSpeed", &PlayerMovement::accelerationSpeed)
        .Field("runSpeed", &PlayerMovement::runSpeed)
        .Field("groundCheckLayerMask", &PlayerMovement::groundCheckLayerMask)
        .Field("isGrounded", &PlayerMovement::isGrounded)
        .Field("isMovementOverriden", &PlayerMovement::isMovementOverriden);
}

} // namespace Kestrum::_Player
