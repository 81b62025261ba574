/*
 * Does box arithmetic on a centre and half-size. The queries derive the two corners and compare
 * axis by axis, while growing to hold something rebuilds the box through SetMinMax. Corners are
 * not sorted, so a negative extent puts Min above Max and Contains then rejects every point.
 */
#include "math/Bounds.h"

#include "math/MathF.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace eng {

Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    // For example, min 2 and max 6 give extents 2 and centre 4.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(Vector3 point) const {
    Vector3 lo = Min(), hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

void Bounds::Encapsulate(Vector3 point) {
    // A default box counts as the point at the origin: adding (4, 4, 4) to it spans 0 to 4.
    SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = Min(), hi = Max(), otherLo = other.Min(), otherHi = other.Max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

void Bounds::Expand(float amount) {
    extents += Vector3{amount, amount, amount} * 0.5f;
}

void Bounds::Expand(Vector3 amount) {
    extents += amount * 0.5f;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    Vector3 lo = Min(), hi = Max();
    return {math::Clamp(point.x, lo.x, hi.x), math::Clamp(point.y, lo.y, hi.y), math::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const {
    return (ClosestPoint(point) - point).SqrMagnitude();
}

bool Bounds::IntersectRay(Vector3 origin, Vector3 direction, float& distance) const {
    // Slab test: clip the ray's interval [0, inf) against each axis' slab; on an axis the ray runs parallel to,
    // the origin is either within the slab or the ray misses.
    Vector3 dir = direction.Normalized();
    Vector3 lo = Min(), hi = Max();
    float enter = 0.0f;
    float leave = math::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // Dividing here would give 0 / 0, a NaN, for an origin lying exactly on a face.
        if (dir[axis] == 0.0f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / dir[axis];
        float t1 = (hi[axis] - origin[axis]) / dir[axis];
        // Along a negative direction the high face is met first, so the swap keeps t0 as the
        // entry.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // With a slab of -1 to 1 and direction +1, origin -3 gives 2 and 4, a hit at 2; origin 3
        // gives -4 and -2, so leave falls below 0 and the box behind is missed. `distance` stays
        // unwritten on a miss.
        if (enter > leave) return false;
    }
    distance = enter;
    return true;
}

std::ostream& operator<<(std::ostream& out, const Bounds& bounds) {
    return out << "Center: " << bounds.center << ", Extents: " << bounds.extents;
}

} // namespace eng
