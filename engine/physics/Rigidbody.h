#pragma once

#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "physics/PhysicsBody.h"

namespace eng {

template <class T>
class TypeBuilder;

/// A 3D simulated body: mass, gravity switch, kinematic flag, velocities, forces, physics moves and sleep.
class Rigidbody : public PhysicsBody {
public:
    Rigidbody() = default;

    /// Kinematic when the kinematic flag is set, else dynamic.
    BodyMotion Motion() const override { return _isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic; }

    /// Whether world gravity acts on the body.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// A kinematic body is moved only by MovePosition / MoveRotation and its transform, never by forces.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);

    /// Linear velocity in world units per second (a kinematic body reports the motion of its last step).
    Vector3 Velocity() const { return LinearVelocity(); }
    void SetVelocity(Vector3 velocity) { SetLinearVelocity(velocity); }
    /// Angular velocity in radians per second about world axes.
    Vector3 AngularVelocity() const { return AngularVelocityRadians(); }
    void SetAngularVelocity(Vector3 velocity) { SetAngularVelocityRadians(velocity); }

    /// Adds a force through its centre of mass in the given mode (ignored by kinematic bodies).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force) { ApplyForce(force, mode); }

    /// A physics move: at the next physics step the body goes to `position`. A kinematic body travels there
    /// during the step (pushing dynamic bodies on its way and reporting the matching velocity); a dynamic body is
    /// placed there at the start of the step and then simulated as usual, keeping its velocity.
    void MovePosition(const Vector3& position) { RequestMove(position, std::nullopt); }
    /// The same for the rotation.
    void MoveRotation(const Quaternion& rotation) { RequestMove(std::nullopt, rotation); }

    /// The body's pose in the simulation.
    Vector3 Position() const { return SimulatedPosition(); }
    Quaternion Rotation() const { return SimulatedRotation(); }

    /// Registers the editor fields "mass", "drag", "angularDrag", "useGravity" and "isKinematic".
    static void Reflect(TypeBuilder<Rigidbody>& type);

protected:
    Vector3 GravityFor(const Vector3& worldGravity) const override;

private:
    bool _useGravity = true;
    bool _isKinematic = false;
};

} // namespace eng
