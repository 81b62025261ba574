#pragma once

#include "math/Vector2.h"
#include "math/Vector3.h"

namespace eng {
class Rigidbody2D;
}

namespace Kestrum::_Core::Helpers {

/// Number, angle and direction helpers; angles in degrees.
class Ext {
public:
    /// 1 above 0, −1 below, otherwise 0 (NaN included).
    static int Sign(float sign);
    /// `value` limited to the range between the two bounds, given in either order.
    static float Clamp(float value, float float1, float float2);
    /// (length, 0, 0) turned by `angle` degrees about z.
    static eng::Vector3 LengthdirXY(float length, float angle);
    /// (0, 0, length) turned by `angle` degrees about y.
    static eng::Vector3 LengthdirXZ(float length, float angle);
    /// (0, length, 0) turned by `angle` degrees about x.
    static eng::Vector3 LengthdirYZ(float length, float angle);
    /// Moves the 2D body by a physics move to `pos` turned about `center` by `moveSpeed` degrees (about +z).
    static void CircularMovement(eng::Rigidbody2D& rb, eng::Vector3 pos, eng::Vector3 center, float moveSpeed);
    /// `number` rounded to `digits` decimals, exact halves to the even neighbour. Throws std::out_of_range for
    /// more than 9 digits, whose factor would not fit a 32-bit integer.
    static float Format(float number, int digits);
    /// The signed angle, from +x and counter-clockwise positive, of the direction from `first` to `second`, in
    /// (−180, 180]; 0 for equal points.
    static float TargetAngle(eng::Vector2 second, eng::Vector2 first);
};

} // namespace Kestrum::_Core::Helpers
