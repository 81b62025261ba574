#pragma once

#include "math/Vector2.h"

#include <cassert>
#include <iosfwd>

namespace eng {

/// A 2D vector of 32-bit signed integers: grid cells, pixel coordinates.
struct Vector2Int {
    int x = 0;
    int y = 0;

    /// The zero vector.
    constexpr Vector2Int() = default;
    /// A vector from its components.
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    /// (0, 0).
    static constexpr Vector2Int Zero() { return {0, 0}; }
    /// (1, 1).
    static constexpr Vector2Int One() { return {1, 1}; }
    /// (0, 1).
    static constexpr Vector2Int Up() { return {0, 1}; }
    /// (0, −1).
    static constexpr Vector2Int Down() { return {0, -1}; }
    /// (−1, 0).
    static constexpr Vector2Int Left() { return {-1, 0}; }
    /// (1, 0).
    static constexpr Vector2Int Right() { return {1, 0}; }

    /// Component by index: 0 is x, 1 is y.
    constexpr int& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    /// Component by index: 0 is x, 1 is y.
    constexpr int operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    /// The same vector in floats.
    explicit constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    /// Squared length.
    constexpr int SqrMagnitude() const { return x * x + y * y; }
    /// Length.
    float Magnitude() const { return static_cast<Vector2>(*this).Magnitude(); }

    /// Distance between two points.
    static float Distance(Vector2Int a, Vector2Int b) { return Vector2::Distance(Vector2(a), Vector2(b)); }
    /// Component-wise product.
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    /// Component-wise minimum.
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    /// Component-wise maximum.
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    /// Each component rounded down.
    static Vector2Int FloorToInt(Vector2 v);
    /// Each component rounded up.
    static Vector2Int CeilToInt(Vector2 v);
    /// Each component rounded to nearest, halves to even.
    static Vector2Int RoundToInt(Vector2 v);
};

/// Sum.
constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
    return {a.x + b.x, a.y + b.y};
}
/// Difference.
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
    return {a.x - b.x, a.y - b.y};
}
/// Negation.
constexpr Vector2Int operator-(Vector2Int v) {
    return {-v.x, -v.y};
}
/// Scaling.
constexpr Vector2Int operator*(Vector2Int v, int s) {
    return {v.x * s, v.y * s};
}
/// Scaling.
constexpr Vector2Int operator*(int s, Vector2Int v) {
    return {v.x * s, v.y * s};
}
/// Equality.
constexpr bool operator==(Vector2Int a, Vector2Int b) {
    return a.x == b.x && a.y == b.y;
}
/// Inequality.
constexpr bool operator!=(Vector2Int a, Vector2Int b) {
    return !(a == b);
}
/// Writes "(x, y)".
std::ostream& operator<<(std::ostream& out, Vector2Int v);

} // namespace eng
