#pragma once

#include <vector>

#include "core/Object.h"
#include "math/Vector3.h"

namespace eng {

class Collider;
class PhysicsBody;

/// One point where two colliders touch, seen from the object that receives the callback.
struct ContactPoint {
    /// Where the two touch, on the other collider's surface (world space).
    Vector3 point;
    /// Unit normal at the contact, pointing from the other collider toward this object.
    Vector3 normal;
    /// Distance between the two surfaces at the point; negative while they overlap.
    float separation = 0.0f;
};

/// What a collision callback receives: the other collider, its body, and the contact points.
/// Exit callbacks carry no contact points: the two no longer touch.
struct Collision {
    /// The other object's collider.
    Ref<Collider> collider;
    /// The body the other collider belongs to; empty for a collider without a body.
    Ref<PhysicsBody> body;
    /// This object's own collider in the pair.
    Ref<Collider> thisCollider;
    /// Where they touch (empty on exit).
    std::vector<ContactPoint> contacts;
    /// This body's velocity minus the other's (zero for a side without a body) at the start of the physics step
    /// the callback comes from, before contacts slowed them: on enter, the speed of impact.
    Vector3 relativeVelocity;
};

} // namespace eng
