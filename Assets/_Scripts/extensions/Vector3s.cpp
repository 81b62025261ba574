/*
 * Does componentwise, line and nearest-point arithmetic on 3D vectors. The functions keep no state
 * of their own; only the random vector depends on something outside its arguments, the engine's
 * random source. Simpler variants build on fuller ones: the clamped inverse lerp clamps the
 * unclamped result, and the short nearest-point searches call the overloads that also report an
 * index or a distance.
 */
#include "extensions/Vector3s.h"

#include <cmath>
#include <limits>

#include "core/Random.h"

namespace Vanto::Extensions {

using eng::Vector3;

Vector3 Vector3s::Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vector3 Vector3s::MaxComponent(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

Vector3 Vector3s::MinComponent(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}

Vector3 Vector3s::GetRandomVector3(float min, float max) {
    // Separate statements: the draws must go to x, y and z in that order.
    const float x = eng::Random::Range(min, max);
    const float y = eng::Random::Range(min, max);
    const float z = eng::Random::Range(min, max);
    return {x, y, z};
}

float Vector3s::InverseLerpUnclamped(Vector3 a, Vector3 b, Vector3 value) {
    // Projects value - a onto ab, so an offset sideways from the segment does not count: a = (0,
    // 0, 0), b = (10, 0, 0), value = (5, 3, 0) gives 50 / 100 = 0.5. The points a and b must
    // differ, since the divisor is their squared distance.
    const Vector3 ab = b - a;
    return Vector3::Dot(ab, value - a) / Vector3::Dot(ab, ab);
}

float Vector3s::InverseLerp(Vector3 a, Vector3 b, Vector3 value) {
    const float t = InverseLerpUnclamped(a, b, value);
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

float Vector3s::DistanceToLine(Vector3 point, Vector3 linePoint, Vector3 lineDirection) {
    // Crossing with a unit direction leaves the offset's length times the sine of the angle
    // between them, which is the perpendicular distance.
    return Vector3::Cross(linePoint - point, lineDirection.Normalized()).Magnitude();
}

float Vector3s::SignedDistanceToLine(Vector3 point, Vector3 linePoint, Vector3 lineDirection, Vector3 up) {
    const Vector3 cross = Vector3::Cross(linePoint - point, lineDirection.Normalized());
    // An `up` at right angles to the cross product gives a dot of 0 and counts as positive.
    return cross.Magnitude() * (Vector3::Dot(up, cross) >= 0.0f ? 1.0f : -1.0f);
}

bool Vector3s::LineLineIntersection(Vector3& intersection, Vector3 p1, Vector3 d1, Vector3 p2, Vector3 d2) {
    const Vector3 w = p2 - p1;
    const Vector3 c12 = Vector3::Cross(d1, d2);
    const Vector3 c32 = Vector3::Cross(w, d2);
    const float planarity = Vector3::Dot(w, c12);
    const float sqrCross = c12.SqrMagnitude();
    // Both thresholds apply to the unnormalised directions, so they scale with the directions' lengths.
    if (std::fabs(planarity) < 0.0001f && sqrCross > 0.0001f) {
        // Parameter along the first line, in multiples of d1. With p1 = (0, 0, 0), d1 = (1, 0, 0),
        // p2 = (2, -1, 0), d2 = (0, 1, 0): c12 = (0, 0, 1), c32 = (0, 0, 2), so s = 2 and the
        // lines cross at (2, 0, 0).
        const float s = Vector3::Dot(c32, c12) / sqrCross;
        intersection = p1 + d1 * s;
        return true;
    }
    intersection = Vector3::Zero();
    return false;
}

float Vector3s::CalculateDistanceBetweenPoints(std::span<const Vector3> points) {
    float total = 0.0f;
    // Starts at 1 because each step looks back one point; none or one point skips the loop.
    for (size_t i = 1; i < points.size(); ++i)
        total += Vector3::Distance(points[i - 1], points[i]);
    return total;
}

Vector3 Vector3s::FindClosest(Vector3 point, std::span<const Vector3> points) {
    int index;
    return FindClosest(point, points, index);
}

Vector3 Vector3s::FindClosest(Vector3 point, std::span<const Vector3> points, int& index) {
    // Strictly nearer only, so the first of equally near points wins; squared distances, no roots.
    float best = std::numeric_limits<float>::infinity();
    index = -1;
    Vector3 closest = point;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = (points[i] - point).SqrMagnitude();
        if (d < best) {
            best = d;
            closest = points[i];
            index = static_cast<int>(i);
        }
    }
    return closest;
}

eng::Vector3Int Vector3s::FindClosest(Vector3 point, const Grid& grid) {
    float distance;
    return FindClosest(point, grid, distance);
}

eng::Vector3Int Vector3s::FindClosest(Vector3 point, const Grid& grid, float& distance) {
    float best = std::numeric_limits<float>::infinity();
    eng::Vector3Int result(-1, -1, -1);
    for (size_t i = 0; i < grid.size(); ++i)
        for (size_t j = 0; j < grid[i].size(); ++j)
            for (size_t k = 0; k < grid[i][j].size(); ++k) {
                const float d = (grid[i][j][k] - point).SqrMagnitude();
                if (d < best) {
                    best = d;
                    result = {static_cast<int>(i), static_cast<int>(j), static_cast<int>(k)};
                }
            }
    // The search compares squared distances, so one root at the end suffices; an untouched
    // infinity stays infinity.
    distance = std::sqrt(best);
    return result;
}

} // namespace Vanto::Extensions
