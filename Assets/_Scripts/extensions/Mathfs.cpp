/*
 * Does the arithmetic behind layouts and proportional splits: points on circles, ellipses and
 * spheres, box corners, grid dimensions and whole-number shares. The functions keep no state of
 * their own, and only the random point draws on the engine's generator, so the others repeat for
 * equal input. ApproximateRatios normalises through ConvertToPercents, so its ratios need not sum
 * to 1.
 */
#include "extensions/Mathfs.h"

#include <cmath>
#include <limits>

#include "core/Random.h"

namespace Vanto::Extensions {

eng::Vector2 Mathfs::GetUnitVectorByAngle(float angleRad) {
    return {std::cos(angleRad), std::sin(angleRad)};
}

eng::Vector2 Mathfs::GetRandomPointInUnitCircle() {
    for (;;) {
        const float x = eng::Random::Range(-1.0f, 1.0f);
        const float y = eng::Random::Range(-1.0f, 1.0f);
        // Rejecting points outside the disc keeps the density even, at the price of a varying
        // number of draws per call.
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

// The angle is the ellipse's parameter, not the direction from the centre, unless the radii are
// equal: radii (2, 1) at π/4 give about (1.41, 0.71), which lies near 27 degrees.
eng::Vector2 Mathfs::GetPointOnEllipseWithAngle(eng::Vector2 radia, float angleRad) {
    return {radia.x * std::cos(angleRad), radia.y * std::sin(angleRad)};
}

// Tries each i up to the root of n against each j from n down to the root, and keeps the lowest
// weighted error. For n = 7, ratio 1 and weight 0.5, (2, 4) wastes 1/7 and misses the aspect by
// 0.5, scoring 0.32; (1, 7) wastes nothing but scores 0.43.
std::pair<int, int> Mathfs::GetClosestIntegerFactors(int n, float targetRatio, float errorCombineRatio) {
    const float r = std::sqrt(static_cast<float>(n));
    const float w = errorCombineRatio;
    std::pair<int, int> result{0, 0};
    float best = std::numeric_limits<float>::infinity();
    // A negative n gives a root of NaN, so neither loop runs.
    for (int i = 0; static_cast<float>(i) <= r; ++i) {
        for (int j = n; static_cast<float>(j) >= r; --j) {
            // Grids too small for n cells are skipped; the product is widened so that it cannot
            // overflow int.
            if (static_cast<long long>(i) * j < n) continue;
            const float waste =
                (static_cast<float>(i) * static_cast<float>(j) - static_cast<float>(n)) / static_cast<float>(n);
            const float aspect = std::fabs(static_cast<float>(i) / static_cast<float>(j) - targetRatio) / targetRatio;
            const float error = (1.0f - w) * waste + w * aspect;
            // A later pair wins a tie.
            if (error <= best) {
                best = error;
                result = {i, j};
            }
        }
    }
    return result;
}

std::vector<eng::Vector3> Mathfs::GetDirectionsOnUnitSphere(int count, float percent) {
    std::vector<eng::Vector3> directions;
    if (count <= 0) return directions;
    directions.reserve(static_cast<size_t>(count));
    // A larger percent stretches the divisor, so z falls less far: with count 4, percent 0 gives z
    // of 1, 0.5, 0 and −0.5, while 0.5 gives 1, 0.75, 0.5 and 0.25.
    const float spread = (2.0f * percent + 1.0f) * static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float z = 1.0f - 2.0f * (static_cast<float>(i) / spread);
        const float phi = std::acos(z);
        const float theta = static_cast<float>(i) * 10.166408f;
        directions.emplace_back(std::cos(theta) * std::sin(phi), std::sin(theta) * std::sin(phi), std::cos(phi));
    }
    return directions;
}

std::vector<int> Mathfs::ApproximateRatios(int total, std::span<const float> ratios) {
    const std::vector<float> shares = ConvertToPercents(ratios);
    std::vector<int> result(shares.size());
    long long sum = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
        result[i] = static_cast<int>(std::floor(shares[i] * static_cast<float>(total)));
        sum += result[i];
    }
    long long rest = total - sum;
    // A total of 0 leaves here, before the loop below divides by it.
    if (rest <= 0) return result;
    for (size_t i = 0; i < result.size(); ++i) {
        // Ten split by 1, 1, 1 floors to 3, 3, 3; the first entry, at 0.3 of a 0.333 share, takes
        // the spare unit, giving 4, 3, 3.
        if (static_cast<float>(result[i]) / static_cast<float>(total) <= shares[i]) {
            ++result[i];
            --rest;
        }
        if (rest <= 0) break;
    }
    return result;
}

// The results are fractions of 1, not of 100: 1 and 3 give 0.25 and 0.75.
std::vector<float> Mathfs::ConvertToPercents(std::span<const float> powers) {
    float sum = 0.0f;
    for (float p : powers)
        sum += p;
    std::vector<float> percents(powers.size(), 0.0f);
    if (sum == 0.0f) return percents;
    for (size_t i = 0; i < powers.size(); ++i)
        percents[i] = powers[i] / sum;
    return percents;
}

std::array<eng::Vector3, 8> Mathfs::CalculateCubeCorners(eng::Vector3 center, eng::Vector3 size, eng::Vector3 offset) {
    const eng::Vector3 c = center + offset;
    const eng::Vector3 h(size.x / 2.0f, size.y / 2.0f, size.z / 2.0f);
    // Sign patterns in the order callers index the corners by.
    static constexpr int Signs[8][3] = {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1},
                                        {-1, 1, 1},   {1, -1, 1},  {1, 1, -1},  {1, 1, 1}};
    std::array<eng::Vector3, 8> corners;
    // Corners i and 7 − i are diagonally opposite, so reordering the table would break that
    // pairing too.
    for (int i = 0; i < 8; ++i)
        corners[i] = {c.x + Signs[i][0] * h.x, c.y + Signs[i][1] * h.y, c.z + Signs[i][2] * h.z};
    return corners;
}

} // namespace Vanto::Extensions
