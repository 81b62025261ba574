#pragma once

#include <span>
#include <vector>

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector3Int.h"

namespace Vanto::Extensions {

/// Operations on 3D vectors: plane projections, componentwise helpers, line geometry and nearest-point searches.
class Vector3s {
public:
    /// A three-dimensional grid of points, first index outermost.
    using Grid = std::vector<std::vector<std::vector<eng::Vector3>>>;

    /// 2D (v.x, v.z).
    static eng::Vector2 FromXZ(eng::Vector3 v) { return {v.x, v.z}; }
    /// 2D (v.y, v.z).
    static eng::Vector2 FromYZ(eng::Vector3 v) { return {v.y, v.z}; }
    /// Componentwise product.
    static eng::Vector3 ElementwiseMultiplication(eng::Vector3 a, eng::Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    /// Componentwise absolute value.
    static eng::Vector3 Abs(eng::Vector3 v);
    /// Per component, a's value when it is greater than b's, else b's.
    static eng::Vector3 MaxComponent(eng::Vector3 a, eng::Vector3 b);
    /// Per component, a's value when it is less than b's, else b's.
    static eng::Vector3 MinComponent(eng::Vector3 a, eng::Vector3 b);
    /// Three draws of the engine's random source in [min, max], for x, then y, then z.
    static eng::Vector3 GetRandomVector3(float min, float max);
    /// Where `value` lies along a → b, as a share of the segment (not clamped).
    static float InverseLerpUnclamped(eng::Vector3 a, eng::Vector3 b, eng::Vector3 value);
    /// The same, clamped to [0, 1].
    static float InverseLerp(eng::Vector3 a, eng::Vector3 b, eng::Vector3 value);
    /// Distance from `point` to the line through `linePoint` along `lineDirection` (0 for a direction of 1e-5 or
    /// less).
    static float DistanceToLine(eng::Vector3 point, eng::Vector3 linePoint, eng::Vector3 lineDirection);
    /// The same distance, negative when `up` points against the cross product of the offset and the direction.
    static float SignedDistanceToLine(eng::Vector3 point, eng::Vector3 linePoint, eng::Vector3 lineDirection,
                                      eng::Vector3 up);
    /// Where two coplanar, non-parallel lines cross; false (and the zero vector) otherwise.
    static bool LineLineIntersection(eng::Vector3& intersection, eng::Vector3 linePoint1, eng::Vector3 lineDirection1,
                                     eng::Vector3 linePoint2, eng::Vector3 lineDirection2);
    /// Length of the polyline through `points` (0 for fewer than two).
    static float CalculateDistanceBetweenPoints(std::span<const eng::Vector3> points);

    /// The nearest of `points` to `point` (the first among equals), or `point` itself when there are none.
    static eng::Vector3 FindClosest(eng::Vector3 point, std::span<const eng::Vector3> points);
    /// The same; `index` is the nearest one's position, or −1 when there are none.
    static eng::Vector3 FindClosest(eng::Vector3 point, std::span<const eng::Vector3> points, int& index);
    /// Indices (first, second, third dimension) of the nearest grid point, or (−1, −1, −1) for an empty grid.
    static eng::Vector3Int FindClosest(eng::Vector3 point, const Grid& grid);
    /// The same; `distance` is the distance to that point (positive infinity for an empty grid).
    static eng::Vector3Int FindClosest(eng::Vector3 point, const Grid& grid, float& distance);
};

} // namespace Vanto::Extensions
