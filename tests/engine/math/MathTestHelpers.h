#pragma once

#include "math/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::test {

/// Component-wise closeness of two vectors.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    Vector3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

/// Component-wise closeness of two 2D vectors.
inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-5f) {
    return Near(Vector3(actual), Vector3(expected), tolerance);
}

/// Whether two quaternions describe the same rotation: equal components up to the overall sign.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-5f) {
    auto close = [tolerance](Quaternion a, Quaternion b) {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
               std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance;
    };
    if (close(actual, expected) || close(actual, -expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not the rotation " << expected;
}

/// Closeness of two angles in degrees, modulo 360.
inline ::testing::AssertionResult NearAngle(float actual, float expected, float tolerance = 1e-3f) {
    if (std::fabs(math::DeltaAngle(actual, expected)) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " degrees is not within " << tolerance << " of " << expected;
}

} // namespace eng::test
