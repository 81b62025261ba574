#pragma once

#include "data/TypeRegistry.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "player/PlayerBehaviour.h"

namespace Kestrum {

class PlayerSurfaceDetector;

/// Drives the player over the surface while its controls are on: turns the root so its up follows the surface
/// normal and its forward follows screen-up laid onto the surface, and, while the joystick is held, yaws the
/// model toward the joystick direction and moves from the point below toward the point found ahead.
class PlayerMovement : public PlayerBehaviour {
public:
    /// Offset from the surface target point, in the root's local axes, at which the player is placed.
    eng::Vector3 offset = eng::Vector3::Zero();
    /// Speed in units per second at full joystick deflection.
    float speed = 0.1f;
    /// Turning speed of the root in degrees per second.
    float rotationSpeed = 10.0f;

    /// The rotation the root turns toward (all zeros until the first frame with controls on).
    eng::Quaternion TargetRotation() const { return _targetRotation; }

    /// One frame of turning and moving, with the frame's scaled time.
    void OnUpdate() override;
    /// Nothing to take from a level: the player has already been placed at its start point.
    void Init(Level& level) override { (void)level; }

    static void Reflect(eng::TypeBuilder<PlayerMovement>& type);

private:
    PlayerSurfaceDetector* SurfaceDetector() const;
    void RotatePlayer(float deltaTime);
    void RotatePlayerModel(float deltaTime);
    void MovePlayer(float deltaTime);

    eng::Quaternion _targetRotation;
};

} // namespace Kestrum
