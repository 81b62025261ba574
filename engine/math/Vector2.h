#pragma once

#include <cassert>
#include <cmath>
#include <iosfwd>

namespace eng {

/// A 2D vector of 32-bit floats: screen positions in pixels, joystick input, UV coordinates.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    /// The zero vector.
    constexpr Vector2() = default;
    /// A vector from its components.
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    /// (0, 0).
    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    /// (1, 1).
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    /// (0, 1).
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    /// (0, −1).
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    /// (−1, 0).
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    /// (1, 0).
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    /// Component by index: 0 is x, 1 is y.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    /// Component by index: 0 is x, 1 is y.
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    /// Squared length.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// Length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// This vector scaled to length 1, or the zero vector when its length is 1e-5 or less.
    Vector2 Normalized() const;
    /// Scales this vector to length 1 in place (zero when its length is 1e-5 or less).
    void Normalize() { *this = Normalized(); }

    /// Dot product.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// Distance between two points.
    static float Distance(Vector2 a, Vector2 b);
    /// Interpolates from a to b with t limited to [0, 1].
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    /// Interpolates from a to b for any t.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Steps from `current` toward `target` by at most `maxDistanceDelta`, arriving exactly when within reach.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    /// Unsigned angle between two directions in degrees, 0 when either is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to);
    /// Angle from `from` to `to` in degrees, counter-clockwise positive.
    static float SignedAngle(Vector2 from, Vector2 to);
    /// `v` shortened to `maxLength` if it is longer.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    /// Component-wise minimum.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    /// Component-wise maximum.
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    /// `direction` mirrored off the line with the given unit normal.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    /// `v` turned a quarter counter-clockwise: (−y, x).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

    /// Adds `o` in place.
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    /// Subtracts `o` in place.
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    /// Scales in place.
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    /// Divides every component by `s` in place.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

/// Sum.
constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
/// Difference.
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
/// Negation.
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
/// Scaling.
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
/// Scaling.
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
/// Division of every component by `s`.
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
/// Exact component-wise equality.
constexpr bool operator==(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
/// Exact component-wise inequality.
constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}
/// Writes "(x, y)".
std::ostream& operator<<(std::ostream& out, Vector2 v);

} // namespace eng
