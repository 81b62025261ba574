/*
 * Fits a body of the x-y plane onto the 3D calls of PhysicsBody: vectors gain or lose their z, and
 * angles in degrees are converted on the way in and out.
 */
#include "physics/Rigidbody2D.h"

#include "data/TypeRegistry.h"
#include "math/MathF.h"

namespace eng {

BodyMotion Rigidbody2D::Motion() const {
    switch (_bodyType) {
    case BodyType2D::Kinematic:
        return BodyMotion::Kinematic;
    case BodyType2D::Static:
        return BodyMotion::Static;
    // Any value outside the named types also ends up dynamic.
    default:
        return BodyMotion::Dynamic;
    }
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
    // MotionChanged is for real changes only, so setting the same type again does nothing.
    if (_bodyType == type) return;
    _bodyType = type;
    ApplySettings();
    MotionChanged();
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    ApplySettings();
}

Vector2 Rigidbody2D::Velocity() const {
    return ToVector2(LinearVelocity());
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    SetLinearVelocity(Vector3(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    return AngularVelocityRadians().z * math::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    SetAngularVelocityRadians(Vector3(0.0f, 0.0f, degreesPerSecond * math::Deg2Rad));
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode mode) {
    ApplyForce(Vector3(force), mode);
}

void Rigidbody2D::MovePosition(const Vector2& position) {
    // The simulated z goes along unchanged: a body at (1, 2, 5) told to move to (3, 4) is sent to
    // (3, 4, 5).
    RequestMove(Vector3(position, SimulatedPosition().z), std::nullopt);
}

void Rigidbody2D::MoveRotation(float degrees) {
    RequestMove(std::nullopt, Quaternion::AngleAxis(degrees, Vector3::Forward()));
}

Vector2 Rigidbody2D::Position() const {
    return ToVector2(SimulatedPosition());
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& type) {
    type.Property<BodyType2D>("bodyType", &Rigidbody2D::BodyType, &Rigidbody2D::SetBodyType);
    type.Property<float>("mass", &Rigidbody2D::Mass, &Rigidbody2D::SetMass);
    type.Property<float>("gravityScale", &Rigidbody2D::GravityScale, &Rigidbody2D::SetGravityScale);
    type.Property<float>("drag", &Rigidbody2D::Drag, &Rigidbody2D::SetDrag);
    type.Property<float>("angularDrag", &Rigidbody2D::AngularDrag, &Rigidbody2D::SetAngularDrag);
}

Vector3 Rigidbody2D::GravityFor(const Vector3& worldGravity) const {
    // A scale of 0.5 turns a gravity of −9.81 along y into −4.905, and a negative scale makes the
    // body rise.
    return worldGravity * _gravityScale;
}

} // namespace eng
