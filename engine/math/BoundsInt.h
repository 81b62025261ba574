#pragma once

#include "math/Vector3.h"
#include "math/Vector3Int.h"

#include <iosfwd>

namespace eng {

/// An axis-aligned box of whole cells: the cells from `position` (inclusive) to position + size (exclusive).
struct BoundsInt {
    Vector3Int position;
    Vector3Int size;

    /// The empty box at the origin.
    constexpr BoundsInt() = default;
    /// A box from its first cell and its size in cells.
    constexpr BoundsInt(Vector3Int position_, Vector3Int size_) : position(position_), size(size_) {}

    /// The first cell: position.
    constexpr Vector3Int Min() const { return position; }
    /// One past the last cell: position + size.
    constexpr Vector3Int Max() const { return position + size; }
    /// The geometric centre, position + size / 2 in floats.
    Vector3 Center() const { return Vector3(position) + Vector3(size) * 0.5f; }
    /// Makes the box run from `min` (inclusive) to `max` (exclusive).
    constexpr void SetMinMax(Vector3Int min, Vector3Int max) {
        position = min;
        size = max - min;
    }
    /// Whether the cell `p` lies inside: min ≤ p < max on every axis.
    constexpr bool Contains(Vector3Int p) const {
        Vector3Int hi = Max();
        return p.x >= position.x && p.x < hi.x && p.y >= position.y && p.y < hi.y && p.z >= position.z && p.z < hi.z;
    }
};

/// Equality of position and size.
constexpr bool operator==(const BoundsInt& a, const BoundsInt& b) {
    return a.position == b.position && a.size == b.size;
}
/// Inequality.
constexpr bool operator!=(const BoundsInt& a, const BoundsInt& b) {
    return !(a == b);
}
/// Writes "Position: (..), Size: (..)".
std::ostream& operator<<(std::ostream& out, const BoundsInt& bounds);

} // namespace eng
