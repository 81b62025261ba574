#pragma once

#include "math/Vector3.h"

#include <iosfwd>

namespace eng {

/// An axis-aligned box given by its centre and its half-size per axis: collider and renderer bounds.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    /// The empty box at the origin.
    constexpr Bounds() = default;
    /// A box from its centre and its extents (half the size, not the size).
    constexpr Bounds(Vector3 center_, Vector3 extents_) : center(center_), extents(extents_) {}

    /// The box of the given centre and full size.
    static Bounds FromCenterSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }
    /// The box spanning the two corners.
    static Bounds FromMinMax(Vector3 min, Vector3 max);

    /// The full size: twice the extents.
    Vector3 Size() const { return extents * 2.0f; }
    /// Sets the full size, keeping the centre.
    void SetSize(Vector3 size) { extents = size * 0.5f; }
    /// The corner with the smallest coordinates.
    Vector3 Min() const { return center - extents; }
    /// The corner with the largest coordinates.
    Vector3 Max() const { return center + extents; }
    /// Makes the box span the two corners.
    void SetMinMax(Vector3 min, Vector3 max);
    /// Whether `point` lies inside or on the surface.
    bool Contains(Vector3 point) const;
    /// Grows the box just enough to hold `point`.
    void Encapsulate(Vector3 point);
    /// Grows the box just enough to hold `other`.
    void Encapsulate(const Bounds& other);
    /// Whether the two boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// Grows the full size by `amount` on every axis (half of it on each side).
    void Expand(float amount);
    /// Grows the full size by `amount` per axis (half of it on each side).
    void Expand(Vector3 amount);
    /// The point of the box nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
    /// Squared distance from `point` to the box (0 when inside).
    float SqrDistance(Vector3 point) const;
    /// Whether the ray from `origin` along `direction` (normalised here) meets the box; `distance` is then the
    /// distance to the entry point, 0 when the origin is inside.
    bool IntersectRay(Vector3 origin, Vector3 direction, float& distance) const;
};

/// Exact equality of centre and extents.
inline bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
/// Exact inequality.
inline bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}
/// Writes "Center: (..), Extents: (..)".
std::ostream& operator<<(std::ostream& out, const Bounds& bounds);

} // namespace eng
