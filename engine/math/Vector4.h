#pragma once

#include "math/Vector3.h"

#include <cassert>
#include <iosfwd>

namespace eng {

/// A 4D vector of 32-bit floats: homogeneous points and the rows and columns of a Matrix4x4.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    /// The zero vector.
    constexpr Vector4() = default;
    /// A vector from its components.
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// (v.x, v.y, v.z, w): w is 1 for a point, 0 for a direction.
    explicit constexpr Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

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
    /// (x, y, z): drops w.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    /// Dot product.
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

/// Sum.
constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
/// Difference.
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
/// Negation.
constexpr Vector4 operator-(Vector4 v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
/// Scaling.
constexpr Vector4 operator*(Vector4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
/// Scaling.
constexpr Vector4 operator*(float s, Vector4 v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
/// Division of every component by `s`.
constexpr Vector4 operator/(Vector4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
/// Exact component-wise equality.
constexpr bool operator==(Vector4 a, Vector4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
/// Exact component-wise inequality.
constexpr bool operator!=(Vector4 a, Vector4 b) {
    return !(a == b);
}
/// Writes "(x, y, z, w)".
std::ostream& operator<<(std::ostream& out, Vector4 v);

} // namespace eng
