#pragma once

// Conversions between the engine's math types and Bullet's. Internal to the physics module: only its sources
// include Bullet headers.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>

#include "core/Transform.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace eng::bullet {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}

inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}

/// A unit Bullet rotation; an unset (all zero) or non-finite engine rotation counts as no rotation.
inline btQuaternion ToBt(const Quaternion& q) {
    float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(lengthSquared > 1e-10f) || !std::isfinite(lengthSquared)) return btQuaternion::getIdentity();
    float inverse = 1.0f / std::sqrt(lengthSquared);
    return btQuaternion(q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse);
}

inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}

/// The world position and rotation of a transform as a Bullet pose (scale is carried by the shapes).
inline btTransform PoseOf(const Transform& transform) {
    return btTransform(ToBt(transform.Rotation()), ToBt(transform.Position()));
}

inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace eng::bullet
