#pragma once

#include <iosfwd>

namespace eng {

/// A linear RGBA colour of 32-bit floats, nominally 0..1 per channel; alpha defaults to opaque.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// Opaque black.
    constexpr Color() = default;
    /// A colour from its channels; alpha defaults to opaque.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// (1, 1, 1, 1).
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// (0, 0, 0, 1).
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// (1, 0, 0, 1).
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    /// (0, 1, 0, 1).
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    /// (0, 0, 1, 1).
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    /// (1, 1, 0, 1).
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    /// (0, 1, 1, 1).
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    /// (1, 0, 1, 1).
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    /// (0.5, 0.5, 0.5, 1).
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    /// (0, 0, 0, 0): fully transparent.
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// Interpolates every channel from a to b with t limited to [0, 1].
    static Color Lerp(Color a, Color b, float t);
    /// Interpolates every channel from a to b for any t.
    static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

/// Channel-wise sum.
constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
/// Channel-wise difference.
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel-wise product (tinting).
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
/// Every channel, alpha included, scaled by `s`.
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
/// Every channel, alpha included, scaled by `s`.
constexpr Color operator*(float s, Color c) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
/// Every channel, alpha included, divided by `s`.
constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
/// Exact channel-wise equality.
constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
/// Exact channel-wise inequality.
constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}
/// Writes "RGBA(r, g, b, a)".
std::ostream& operator<<(std::ostream& out, Color c);

} // namespace eng
