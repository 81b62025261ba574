#pragma once

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "math/Vector2.h"
#include "math/Vector3.h"

namespace Vanto::Extensions {

/// Number helpers for layouts and shares: angles to vectors, grid factors, spiral directions, ratio splits.
class Mathfs {
public:
    static constexpr float PI = 3.1415927f;
    static constexpr float TAU = 6.2831855f;
    static constexpr float GoldenRatio = 1.618034f;

    /// 2D (cos angle, sin angle), angle in radians.
    static eng::Vector2 GetUnitVectorByAngle(float angleRad);
    /// A uniform random point in the unit disc (draws x, then y, until the point lies inside).
    static eng::Vector2 GetRandomPointInUnitCircle();
    /// The point of an axis-aligned ellipse with radii `radia` at `angleRad`.
    static eng::Vector2 GetPointOnEllipseWithAngle(eng::Vector2 radia, float angleRad);
    /// (value − a) / (b − a), not clamped.
    static float InverseLerpUnclamped(float a, float b, float value) { return (value - a) / (b - a); }
    /// Rows and columns (smaller first) of a grid that holds `n` cells with little waste and an aspect near
    /// `targetRatio`; `errorCombineRatio` weighs the aspect against the waste. (0, 0) for n below 1.
    static std::pair<int, int> GetClosestIntegerFactors(int n, float targetRatio, float errorCombineRatio);
    /// `count` unit directions along a golden-angle spiral from +z; `percent` keeps them to a cap around +z.
    static std::vector<eng::Vector3> GetDirectionsOnUnitSphere(int count, float percent);
    /// `total` split into whole shares by `ratios`; the leftover units go one each to the first entries.
    static std::vector<int> ApproximateRatios(int total, std::span<const float> ratios);
    /// Each entry divided by the sum of all (all zeros when the sum is exactly 0).
    static std::vector<float> ConvertToPercents(std::span<const float> powers);
    /// The 8 corners of the axis-aligned box of `size` around `center + offset`, in a fixed order.
    static std::array<eng::Vector3, 8> CalculateCubeCorners(eng::Vector3 center, eng::Vector3 size,
                                                            eng::Vector3 offset);
};

} // namespace Vanto::Extensions
