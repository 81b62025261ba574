#pragma once

#include "math/Vector2.h"
#include "math/Vector3.h"

namespace Vanto::Extensions {

/// 2D vectors laid into 3D planes, and quarter turns.
class Vector2s {
public:
    /// (v.x, 0, v.y): a joystick vector laid onto the ground plane.
    static eng::Vector3 ToXZ(eng::Vector2 v) { return {v.x, 0.0f, v.y}; }
    /// (0, v.x, v.y).
    static eng::Vector3 ToYZ(eng::Vector2 v) { return {0.0f, v.x, v.y}; }
    /// (−v.y, v.x): a quarter turn counter-clockwise.
    static eng::Vector2 Rotate90AroundZ(eng::Vector2 v) { return {-v.y, v.x}; }
};

} // namespace Vanto::Extensions
