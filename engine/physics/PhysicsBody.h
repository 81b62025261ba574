#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "physics/ForceMode.h"

class btCompoundShape;
class btRigidBody;

namespace eng {

class Collider;
class PhysicsWorld;

/// How a body moves.
enum class BodyMotion {
    Dynamic,   ///< moved by the simulation: gravity, forces, contacts
    Kinematic, ///< moved only by physics moves and its transform; pushes dynamic bodies, is not pushed
    Static,    ///< does not move in the simulation
};

/// Base of the simulated bodies (Rigidbody, Rigidbody2D). The solid box and sphere colliders of the body's object
/// are its shape; the body is in the world while it is enabled and its object is active, and writes its pose back
/// to the object after every physics step in which it moved. Its origin is the object's origin (also the centre of
/// mass); a body without colliders still falls but touches nothing.
class PhysicsBody : public Behaviour {
public:
    ~PhysicsBody() override;

    /// Mass in kilograms; values that are not greater than zero are refused with a warning.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Fraction of the linear velocity lost per second (Bullet's damping, 0 to 1).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    /// Fraction of the angular velocity lost per second (0 to 1).
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    /// How the body moves now.
    virtual BodyMotion Motion() const = 0;

    /// Puts the body to sleep: it stops (velocities zero) and is left out of the simulation until something
    /// touches it or WakeUp is called.
    void Sleep();
    /// Wakes a sleeping body.
    void WakeUp();
    /// Whether the body sleeps, by Sleep or because it has come to rest.
    bool IsSleeping() const;

    /// Whether the body is in the physics world.
    bool IsInWorld() const { return _registered; }

    /// Joins the physics world, taking in the solid box and sphere colliders of its object.
    void OnEnable() override;
    /// Leaves the physics world; its colliders stay as static shapes while they are enabled.
    void OnDisable() override;
    /// Leaves the physics world if it has not already.
    void OnDestroy() override;

protected:
    PhysicsBody();

    /// The gravity acceleration acting on this body under the given world gravity.
    virtual Vector3 GravityFor(const Vector3& worldGravity) const = 0;
    /// Which axes the body may move along and turn about (1 free, 0 held).
    virtual Vector3 LinearFactor() const { return Vector3::One(); }
    virtual Vector3 AngularFactor() const { return Vector3::One(); }

    /// Linear and angular velocity in world space (angular in radians per second).
    Vector3 LinearVelocity() const;
    void SetLinearVelocity(const Vector3& velocity);
    Vector3 AngularVelocityRadians() const;
    void SetAngularVelocityRadians(const Vector3& velocity);
    /// Adds a force in one of the four modes; only dynamic bodies take forces.
    void ApplyForce(const Vector3& force, ForceMode mode);
    /// Asks for a physics move: at the next physics step the body goes to the target position and rotation.
    void RequestMove(std::optional<Vector3> position, std::optional<Quaternion> rotation);
    /// The body's pose in the simulation (its object's pose until it first steps).
    Vector3 SimulatedPosition() const;
    Quaternion SimulatedRotation() const;
    /// Subclasses call this when Motion has changed (the body is placed in the world anew).
    void MotionChanged();
    /// Subclasses call this when the gravity has changed; brings mass, damping, gravity and factors up to date.
    void ApplySettings();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    // Physics world state, kept by PhysicsWorld.
    bool _registered = false;
    bool _inBulletWorld = false;
    bool _moved = false;
    bool _wasActive = false;
    BodyMotion _appliedMotion = BodyMotion::Static;
    int _appliedLayer = -1;
    uint64_t _syncedPose = 0;
    Vector3 _appliedScale;
    Vector3 _velocityBeforeStep;
    std::optional<Vector3> _movePosition;
    std::optional<Quaternion> _moveRotation;
    std::vector<Ref<Collider>> _parts;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btRigidBody> _rigidBody;
};

} // namespace eng
