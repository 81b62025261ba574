#pragma once

#include "core/Event.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "framework/Singleton.h"
#include "math/LayerMask.h"
#include "math/Vector3.h"

namespace eng {
class BoxCollider;
class Rigidbody;
} // namespace eng

namespace Kestrum::_Player {

class PlayerStates;

/// The side-view runner's movement: runs along +Z by force up to a run speed, finds the ground with a fan of
/// short downward rays from the bottom of its box collider, and reports touching and leaving the ground. Idle
/// until the game state says the run has started.
class PlayerMovement : public Kestrum::_Core::Helpers::Singleton<PlayerMovement> {
public:
    /// Handler types of the two ground events.
    using GroundHandler = eng::Event<>::Handler;
    using LeaveGroundHandler = eng::Event<>::Handler;

    static constexpr float SkinWidth = 0.015f;
    static constexpr float RayGap = 0.2f;

    float runSpeed = 7.0f;
    eng::Ref<eng::Rigidbody> rb;
    eng::Ref<eng::BoxCollider> boxCollider;
    bool isGrounded = false;
    bool isMovementOverriden = false;

    /// Raised when the ground is regained (shared by every runner).
    static inline eng::Event<> OnTouchGround;
    /// Raised when the ground is lost, and on every physics step while sinking in the air.
    static inline eng::Event<> OnLeaveGround;

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;

    /// Counts the player as off the ground and raises OnLeaveGround.
    void LeaveGround();

    /// Number of ground rays and the distance between them, fixed at the first frame.
    int VerticalRayCount() const { return _verticalRayCount; }
    float VerticalRaySpacing() const { return _verticalRaySpacing; }

    static void Reflect(eng::TypeBuilder<PlayerMovement>& type);

private:
    void GroundCheck();
    void TouchGround();
    void Run();
    void FallCheck();

    bool gainSpeedOnlyWhileRunning = false;
    float accelerationSpeed = 10.0f;
    eng::LayerMask groundCheckLayerMask;
    eng::Ref<PlayerStates> _states;
    int _verticalRayCount = 2;
    float _verticalRaySpacing = 0.0f;
    eng::Vector3 _raycastOrigin;
    bool _wasGrounded = false;
};

} // namespace Kestrum::_Player
