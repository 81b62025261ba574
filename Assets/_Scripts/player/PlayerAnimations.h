#pragma once

#include "animation/Animator.h"
#include "data/TypeRegistry.h"
#include "math/Vector3.h"
#include "player/PlayerBehaviour.h"

namespace Kestrum {

/// The running animation: tells the body and wheel controllers whether the player runs and how fast, as a
/// multiple of baseSpeed.
class PlayerAnimations : public PlayerBehaviour {
public:
    /// Animation controller of the body.
    eng::Ref<eng::Animator> animator;
    /// Animation controller of the wheel.
    eng::Ref<eng::Animator> wheelAnimator;
    /// Speed in units per second that counts as run speed 1; must be set above 0.
    float baseSpeed = 0.0f;

    /// Whether the player runs.
    bool IsRunning() const { return _isRunning; }
    /// Stores the flag and writes it to both controllers.
    void SetIsRunning(bool running);
    /// Speed of the last running frame, in multiples of baseSpeed.
    float RunSpeed() const { return _runSpeed; }
    /// Stores the speed and writes it to both controllers.
    void SetRunSpeed(float runSpeed);

    /// Every frame, controls on or off: the running flag from the joystick, the run speed from the distance
    /// covered since the previous frame.
    void OnUpdate() override;
    /// Stops running and takes the player's position as the previous one.
    void Init(Level& level) override;

    static void Reflect(eng::TypeBuilder<PlayerAnimations>& type);

private:
    eng::Vector3 _prevPosition = eng::Vector3::Zero();
    bool _isRunning = false;
    float _runSpeed = 0.0f;
};

} // namespace Kestrum
