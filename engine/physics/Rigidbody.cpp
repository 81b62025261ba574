/*
 * Turns the body's gravity and kinematic switches into answers for PhysicsBody: a setter stores
 * its flag first and applies the settings after, so that Motion and GravityFor already give the
 * new values.
 */
#include "physics/Rigidbody.h"

#include "data/TypeRegistry.h"

namespace eng {

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    ApplySettings();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same flag again stops here, so MotionChanged is called only for a real switch.
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    ApplySettings();
    MotionChanged();
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Property<float>("mass", &Rigidbody::Mass, &Rigidbody::SetMass);
    type.Property<float>("drag", &Rigidbody::Drag, &Rigidbody::SetDrag);
    type.Property<float>("angularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag);
    type.Property<bool>("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity);
    type.Property<bool>("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic);
}

Vector3 Rigidbody::GravityFor(const Vector3& worldGravity) const {
    return _useGravity ? worldGravity : Vector3::Zero();
}

} // namespace eng
