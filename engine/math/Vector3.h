#pragma once

#include "math/Vector2.h"

#include <cassert>
#include <cmath>
#include <iosfwd>

namespace eng {

/// A 3D vector of 32-bit floats. World axes are left-handed: +x right, +y up, +z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    /// The zero vector.
    constexpr Vector3() = default;
    /// A vector from its components.
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// (v.x, v.y, z): a 2D vector lifted into 3D.
    explicit constexpr Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    /// (0, 0, 0).
    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    /// (1, 1, 1).
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    /// (0, 1, 0).
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    /// (0, −1, 0).
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    /// (−1, 0, 0).
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    /// (1, 0, 0).
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    /// (0, 0, 1).
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    /// (0, 0, −1).
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    /// Component by index: 0 is x, 1 is y, 2 is z.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    /// Component by index: 0 is x, 1 is y, 2 is z.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    /// Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// This vector divided by its length, or the zero vector when the length is 1e-5 or less.
    Vector3 Normalized() const;
    /// Normalises in place with the same 1e-5 rule as Normalized.
    void Normalize() { *this = Normalized(); }

    /// Dot product.
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product by the usual formula; with these axes Right × Up = Forward and Up × Forward = Right.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Distance between two points.
    static float Distance(Vector3 a, Vector3 b);
    /// Interpolates from a to b with t limited to [0, 1].
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    /// Interpolates from a to b for any t.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Steps from `current` toward `target` by at most `maxDistanceDelta`: the target itself when it is within
    /// reach or already reached, otherwise current + (v / |v|)·step; a negative step moves away.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    /// `v` projected onto the line along `onNormal`; zero when onNormal·onNormal is below math::Epsilon.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    /// `v` with its part along `normal` removed: v − n·((v·n)/(n·n)); `v` unchanged when n·n is below
    /// math::Epsilon.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
    /// Unsigned angle in degrees: acos(clamp(a·b / √(|a|²|b|²), −1, 1)), and 0 when that root is below 1e-15.
    static float Angle(Vector3 from, Vector3 to);
    /// Angle times +1 when axis·(from × to) ≥ 0, else −1.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// `v` shortened to `maxLength` if it is longer.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    /// Component-wise minimum.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    /// Component-wise maximum.
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    /// `direction` mirrored off the plane with the given unit normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
    }

    /// Adds `o` in place.
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    /// Subtracts `o` in place.
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    /// Scales in place.
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    /// Divides every component by `s` in place.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

/// Sum.
constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
/// Difference.
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
/// Negation.
constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
/// Scaling.
constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
/// Scaling.
constexpr Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
/// Division of every component by `s` (a true division, not a multiply by 1/s).
constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
/// Exact component-wise equality.
constexpr bool operator==(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
/// Exact component-wise inequality.
constexpr bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}
/// Writes "(x, y, z)".
std::ostream& operator<<(std::ostream& out, Vector3 v);

/// (v.x, v.y, z).
constexpr Vector3 ToVector3(Vector2 v, float z = 0.0f) {
    return Vector3(v, z);
}
/// (v.x, v.y): drops z.
constexpr Vector2 ToVector2(Vector3 v) {
    return {v.x, v.y};
}

} // namespace eng
