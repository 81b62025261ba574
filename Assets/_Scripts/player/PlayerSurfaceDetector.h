#pragma once

#include "data/TypeRegistry.h"
#include "math/LayerMask.h"
#include "math/Vector3.h"
#include "player/PlayerBehaviour.h"

namespace Kestrum {

/// Finds, every physics step, the walkable surface below the player and the farthest walkable point a short way
/// ahead in the joystick direction, by rays cast along the player's own down, so curved and upside-down faces
/// work like flat ground. On a model whose surface shader raises a painted relief, the points are on the relief as
/// drawn.
class PlayerSurfaceDetector : public PlayerBehaviour {
public:
    /// The only layers the rays can hit.
    eng::LayerMask walkableMask;
    /// How far above the player (along its up) each ray starts.
    float skinWith = 0.2f;
    /// How far below the player each ray reaches.
    float maxDistance = 10.0f;
    /// Distance of the farthest forward probe from the player.
    float forwardDistance = 0.1f;
    /// Bound of the forward probe loop: probes run for k = 1 to forwardMaxRayCount - 1.
    int forwardMaxRayCount = 5;

    /// Last surface point found below the player.
    eng::Vector3 Position() const { return _position; }
    /// Surface normal at Position.
    eng::Vector3 Normal() const { return _normal; }
    /// Last surface point found ahead.
    eng::Vector3 TargetPosition() const { return _targetPosition; }
    /// Surface normal at TargetPosition.
    eng::Vector3 TargetNormal() const { return _targetNormal; }
    /// The player's down: the negated up of the root.
    eng::Vector3 Down() const { return -GetTransform().Up(); }

    /// Casts the ray below, then the forward probes while the joystick is held.
    void OnFixedUpdate() override;
    /// Starts the level's surface at the player's start point (where Player::Init has just put it): the point
    /// below and ahead is the player's own position, the normals its up, until the rays find the new surface.
    void Init(Level& level) override;

    static void Reflect(eng::TypeBuilder<PlayerSurfaceDetector>& type);

private:
    eng::Vector3 _position = eng::Vector3::Zero();
    eng::Vector3 _normal = eng::Vector3::Up();
    eng::Vector3 _targetPosition = eng::Vector3::Zero();
    eng::Vector3 _targetNormal = eng::Vector3::Up();
    float _sunk = 0.0f; // how far the point below lies beyond the collider's resting surface (a painted relief)
};

} // namespace Kestrum
