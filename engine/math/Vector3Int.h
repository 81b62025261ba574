#pragma once

#include "math/Vector3.h"

#include <cassert>
#include <iosfwd>

namespace eng {

/// A 3D vector of 32-bit signed integers: grid cells and integer bounds.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    /// The zero vector.
    constexpr Vector3Int() = default;
    /// A vector from its components.
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

    /// (0, 0, 0).
    static constexpr Vector3Int Zero() { return {0, 0, 0}; }
    /// (1, 1, 1).
    static constexpr Vector3Int One() { return {1, 1, 1}; }
    /// (0, 1, 0).
    static constexpr Vector3Int Up() { return {0, 1, 0}; }
    /// (0, −1, 0).
    static constexpr Vector3Int Down() { return {0, -1, 0}; }
    /// (−1, 0, 0).
    static constexpr Vector3Int Left() { return {-1, 0, 0}; }
    /// (1, 0, 0).
    static constexpr Vector3Int Right() { return {1, 0, 0}; }
    /// (0, 0, 1).
    static constexpr Vector3Int Forward() { return {0, 0, 1}; }
    /// (0, 0, −1).
    static constexpr Vector3Int Back() { return {0, 0, -1}; }

    /// Component by index: 0 is x, 1 is y, 2 is z.
    constexpr int& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    /// Component by index: 0 is x, 1 is y, 2 is z.
    constexpr int operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    /// The same vector in floats.
    explicit constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    /// Squared length.
    constexpr int SqrMagnitude() const { return x * x + y * y + z * z; }
    /// Length.
    float Magnitude() const { return static_cast<Vector3>(*this).Magnitude(); }

    /// Distance between two points.
    static float Distance(Vector3Int a, Vector3Int b) { return Vector3::Distance(Vector3(a), Vector3(b)); }
    /// Component-wise product.
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Component-wise minimum.
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    /// Component-wise maximum.
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    /// Each component rounded down.
    static Vector3Int FloorToInt(Vector3 v);
    /// Each component rounded up.
    static Vector3Int CeilToInt(Vector3 v);
    /// Each component rounded to nearest, halves to even.
    static Vector3Int RoundToInt(Vector3 v);
};

/// Sum.
constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
/// Difference.
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
/// Negation.
constexpr Vector3Int operator-(Vector3Int v) {
    return {-v.x, -v.y, -v.z};
}
/// Scaling.
constexpr Vector3Int operator*(Vector3Int v, int s) {
    return {v.x * s, v.y * s, v.z * s};
}
/// Scaling.
constexpr Vector3Int operator*(int s, Vector3Int v) {
    return {v.x * s, v.y * s, v.z * s};
}
/// Equality.
constexpr bool operator==(Vector3Int a, Vector3Int b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
/// Inequality.
constexpr bool operator!=(Vector3Int a, Vector3Int b) {
    return !(a == b);
}
/// Writes "(x, y, z)".
std::ostream& operator<<(std::ostream& out, Vector3Int v);

} // namespace eng
