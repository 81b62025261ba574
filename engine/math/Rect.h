#pragma once

#include "math/Vector2.h"

#include <iosfwd>

namespace eng {

/// An axis-aligned 2D rectangle from its lower-left corner (x, y) and its size: screen and texture regions.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// The empty rectangle at the origin.
    constexpr Rect() = default;
    /// A rectangle from its lower-left corner and size.
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    /// The rectangle spanning the two corners.
    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    /// The corner (x, y).
    constexpr Vector2 Min() const { return {x, y}; }
    /// The corner (x + width, y + height).
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    /// The middle point.
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// (width, height).
    constexpr Vector2 Size() const { return {width, height}; }
    /// Whether `p` lies inside; the min edges belong to the rectangle, the max edges do not, so rectangles that
    /// tile the screen never both claim a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    /// Whether the two rectangles share some area (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
};

/// Exact equality.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
/// Exact inequality.
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}
/// Writes "(x: .., y: .., width: .., height: ..)".
std::ostream& operator<<(std::ostream& out, const Rect& rect);

} // namespace eng
