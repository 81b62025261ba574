#pragma once

#include "math/Vector3.h"

namespace eng {

/// A half-line in world space: where it starts and the unit direction it points in.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace eng
