#pragma once

#include "math/Vector3.h"

#include <cassert>
#include <iosfwd>

namespace eng {

/// A rotation as a unit quaternion (x, y, z, w). Rotations compose with the Hamilton product: (a * b) * v turns v
/// by b first, then by a. A default-constructed quaternion is all zeros (an unset rotation); use Identity() for
/// "no rotation".
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    /// All four components zero.
    constexpr Quaternion() = default;
    /// A quaternion from its components.
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// (0, 0, 0, 1): no rotation.
    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Component by index: 0 is x, 1 is y, 2 is z, 3 is w.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    /// Component by index: 0 is x, 1 is y, 2 is z, 3 is w.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    /// The rotation for Euler angles in degrees (times 0.017453292 to radians), turning about z first, then x,
    /// then y: Euler(x, y, z) = about-y * about-x * about-z.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    /// Euler(degrees.x, degrees.y, degrees.z).
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// The Euler angles in degrees that Euler() turns back into this rotation, each in [0, 360). At x = ±90 (gimbal
    /// lock) z is read out as 0 and y carries the whole turn about the vertical.
    Vector3 EulerAngles() const;
    /// A turn of `degrees` about `axis` (normalised here; a zero axis gives the identity).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// This rotation as a turn of `degrees` in [0, 360] about a unit `axis` (+x for no turn).
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    /// The rotation whose forward (+z) axis points along `forward` and whose up (+y) axis lies in the plane of
    /// forward and `up`, on up's side. A zero forward gives the identity; a forward parallel to up gives the
    /// smallest turn of +z onto forward (looking straight up puts the top of the view toward −z).
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// The smallest rotation that turns direction `from` onto direction `to`; for opposite directions a half turn
    /// about an axis perpendicular to `from`. A zero direction gives the identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// The rotation mapping +x, +y, +z onto the given orthonormal axes (the columns of a rotation matrix).
    static Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward);

    /// Four-component dot product.
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle between two rotations in degrees: with c = min(|a·b|, 1), 0 when c > 0.999999, else
    /// 2·acos(c)·57.29578.
    static float Angle(Quaternion a, Quaternion b);
    /// Turns `from` toward `to` by at most `maxDegrees`: `to` itself when the angle between them is 0, else the
    /// unclamped slerp at min(1, maxDegrees / angle), so a negative step turns away.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    /// Spherical interpolation along the shorter arc with t limited to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Spherical interpolation along the shorter arc for any t; t > 1 keeps turning past b at the same rate.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shorter arc with t limited to [0, 1]; cheaper than Slerp.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shorter arc for any t.
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// The opposite rotation: the conjugate divided by |q|² (the identity for a zero quaternion).
    static Quaternion Inverse(Quaternion q);
    /// `q` scaled to length 1, or the identity when its length is 1e-5 or less.
    static Quaternion Normalize(Quaternion q);
    /// This quaternion scaled to length 1, or the identity when its length is 1e-5 or less.
    Quaternion Normalized() const { return Normalize(*this); }
};

/// Hamilton product: the rotation `b` followed by the rotation `a`.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
/// `v` turned by the unit rotation `q`.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    // q v q* expanded: v + w·t + u × t with u = (x, y, z) and t = 2·(u × v).
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}
/// All four components negated: the same rotation from the other hemisphere.
constexpr Quaternion operator-(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}
/// Exact component-wise equality (q and −q, the same rotation, compare unequal).
constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
/// Exact component-wise inequality.
constexpr bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}
/// Writes "(x, y, z, w)".
std::ostream& operator<<(std::ostream& out, Quaternion q);

} // namespace eng
