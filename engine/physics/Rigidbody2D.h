#pragma once

#include "math/Vector2.h"
#include "physics/PhysicsBody.h"

namespace eng {

template <class T>
class TypeBuilder;

/// How a 2D body moves (the numbers are the scene-file values).
enum class BodyType2D {
    Dynamic = 0,   ///< moved by the simulation
    Kinematic = 1, ///< moved only by physics moves and its transform
    Static = 2,    ///< does not move
};
/// Scene files give the body type as 0 to 2.
constexpr int EnumValueCount(BodyType2D) {
    return 3;
}

/// A body held to the x-y plane: it moves along x and y only (its z stays where it is) and turns about z only.
/// Its colliders are the same 3D colliders as for Rigidbody, so everything it meets should lie in its plane.
class Rigidbody2D : public PhysicsBody {
public:
    Rigidbody2D() = default;

    /// Dynamic, kinematic or static as the body type says.
    BodyMotion Motion() const override;

    /// Dynamic, kinematic or static.
    BodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(BodyType2D type);
    /// Factor on world gravity (1: full gravity, 0: none).
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);

    /// Velocity in the plane, in world units per second.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    /// Turning speed about z in degrees per second (counter-clockwise seen from −z looking along +z is positive).
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Adds a force in the plane in the given mode (dynamic bodies only).
    void AddForce(const Vector2& force, ForceMode mode = ForceMode::Force);

    /// A physics move to a point of the plane (z unchanged) at the next physics step; see Rigidbody::MovePosition.
    void MovePosition(const Vector2& position);
    /// A physics move to a rotation of `degrees` about z at the next physics step.
    void MoveRotation(float degrees);

    /// The body's position in the plane.
    Vector2 Position() const;

    /// Registers the editor fields "bodyType", "mass", "gravityScale", "drag" and "angularDrag".
    static void Reflect(TypeBuilder<Rigidbody2D>& type);

protected:
    Vector3 GravityFor(const Vector3& worldGravity) const override;
    Vector3 LinearFactor() const override { return Vector3(1.0f, 1.0f, 0.0f); }
    Vector3 AngularFactor() const override { return Vector3(0.0f, 0.0f, 1.0f); }

private:
    BodyType2D _bodyType = BodyType2D::Dynamic;
    float _gravityScale = 1.0f;
};

} // namespace eng
