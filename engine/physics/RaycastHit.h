#pragma once

#include "core/Object.h"
#include "math/Vector3.h"

namespace eng {

class Collider;
class PhysicsBody;

/// The closest surface a ray cast met, in world space.
struct RaycastHit {
    /// Where the ray met the surface.
    Vector3 point;
    /// Unit surface normal at the point, facing the ray's origin.
    Vector3 normal;
    /// Distance from the ray's origin to the point along the ray.
    float distance = 0.0f;
    /// The collider that was hit.
    Ref<Collider> collider;
    /// The body that collider belongs to; empty for a collider without a body.
    Ref<PhysicsBody> body;
    /// Index of the triangle that was hit on a mesh collider (into its index list divided by three), else -1.
    int triangleIndex = -1;
};

} // namespace eng
