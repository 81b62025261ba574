/*
 * Pins the scalar math helpers for rounding, wrapping, interpolation, stepping, angles and
 * damping. Tables of inputs aim at the edges where similar formulas part ways: exact halves,
 * negative input, empty ranges and half turns. Damping is the one with state, as its velocity is
 * carried from frame to frame.
 */
#include "MathTestHelpers.h"

#include <cmath>

using namespace eng;

TEST(MathF, RoundHalfEvenSendsExactHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        float out;
    };
    // 8388609 is 2^23 + 1, where neighbouring floats are 1 apart: adding 0.5 there would itself
    // round up to 8388610, so a whole number has to come back unchanged.
    const Case cases[] = {{0.5f, 0.0f},
                          {1.5f, 2.0f},
                          {2.5f, 2.0f},
                          {3.5f, 4.0f},
                          {-0.5f, -0.0f},
                          {-1.5f, -2.0f},
                          {-2.5f, -2.0f},
                          {2.6f, 3.0f},
                          {-2.4f, -2.0f},
                          {0.49999997f, 0.0f}, // floor(x + 0.5) would give 1 here
                          {8388609.0f, 8388609.0f}};
    for (const Case& c : cases) {
        float r = math::RoundHalfEven(c.in);
        EXPECT_EQ(r, c.out) << c.in;
        // -0.0f compares equal to 0.0f, so the sign needs its own check: -0.5 must give -0.
        EXPECT_EQ(std::signbit(r), std::signbit(c.out)) << c.in;
        EXPECT_EQ(math::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(MathF, CeilToIntTakesTheSmallestWholeNumberNotBelow) {
    struct Case {
        float in;
        int out;
    };
    // Percentages as the progress display computes them: 0.004 → 1 %, 0.5 → 50 %, 0.991 → 100 %.
    const Case cases[] = {{0.004f * 100.0f, 1},
                          {0.5f * 100.0f, 50},
                          {0.991f * 100.0f, 100},
                          {3.0f, 3},
                          {-0.5f, 0},
                          {-1.2f, -1},
                          {0.0f, 0}};
    // Ceiling goes towards positive infinity, not away from zero, so -1.2 gives -1.
    for (const Case& c : cases)
        EXPECT_EQ(math::CeilToInt(c.in), c.out) << c.in;
}

TEST(MathF, RepeatWrapsIntoTheRange) {
    struct Case {
        float t, length, out;
    };
    // The result lies in [0, length): -1 in 3 gives -1 + 3 = 2, where std::fmod would give -1, and
    // t equal to the length wraps to 0.
    const Case cases[] = {{5.0f, 3.0f, 2.0f},      {-1.0f, 3.0f, 2.0f},     {3.0f, 3.0f, 0.0f},
                          {7.5f, 2.5f, 0.0f},      {-0.5f, 360.0f, 359.5f}, {370.0f, 360.0f, 10.0f},
                          {-720.0f, 360.0f, 0.0f}, {0.25f, 1.0f, 0.25f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(math::Repeat(c.t, c.length), c.out) << c.t << " in " << c.length;
}

TEST(MathF, PingPongBouncesBetweenZeroAndLength) {
    // The period is twice the length, here 4: 3 folds back to 4 - 3 = 1, and 5.5 is 1.5 into the
    // second round.
    const float cases[][2] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 1.0f}, {4.0f, 0.0f}, {5.5f, 1.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(math::PingPong(c[0], 2.0f), c[1]) << c[0];
}

TEST(MathF, InverseLerpIsClampedAndZeroForAnEmptyRange) {
    struct Case {
        float a, b, v, out;
    };
    // The range may run downwards: (2.5 - 10) / (0 - 10) = 0.75. With a equal to b that division
    // would be by zero, so the result is 0 even for a value beyond both.
    const Case cases[] = {{0.0f, 30.0f, 15.0f, 0.5f}, {0.0f, 30.0f, 45.0f, 1.0f},  {0.0f, 30.0f, -5.0f, 0.0f},
                          {10.0f, 0.0f, 2.5f, 0.75f}, {30.0f, 30.0f, 45.0f, 0.0f}, {30.0f, 30.0f, 30.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(math::InverseLerp(c.a, c.b, c.v), c.out) << c.v;
}

TEST(MathF, SignCountsZeroAsPositive) {
    const float cases[][2] = {{0.0f, 1.0f}, {-0.0f, 1.0f}, {3.0f, 1.0f}, {-2.5f, -1.0f}, {-1e-30f, -1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(math::Sign(c[0]), c[1]) << c[0];
}

TEST(MathF, MoveTowardsArrivesWithoutOvershoot) {
    struct Case {
        float current, target, step, out;
    };
    // A step that covers the gap must yield the target itself, which is why the comparison is
    // exact. A negative step moves away: 0 towards 10 by -2 gives -2.
    const Case cases[] = {{0.0f, 10.0f, 4.0f, 4.0f}, {0.0f, 3.0f, 4.0f, 3.0f}, {5.0f, -5.0f, 2.0f, 3.0f},
                          {0.1f, 0.3f, 0.5f, 0.3f},  {1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 10.0f, -2.0f, -2.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(math::MoveTowards(c.current, c.target, c.step), c.out) << c.current;
}

TEST(MathF, AnglesTakeTheShortWayRound) {
    struct Case {
        float a, b, delta;
    };
    // The difference is brought into (-180, 180]: 350 - 10 = 340 becomes -20, and a half turn
    // reads as +180 whichever way it was given.
    const Case cases[] = {{10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
                          {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f}, {-90.0f, 90.0f, 180.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(math::DeltaAngle(c.a, c.b), c.delta) << c.a << " to " << c.b;

    EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The step covers the 20 degree gap, so the target comes back as given, 10 and not 370.
    EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    // The result is not wrapped: 350 + 20 * 0.5 stays 360.
    EXPECT_FLOAT_EQ(math::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(MathF, ApproximatelyUsesARelativeTolerance) {
    EXPECT_TRUE(math::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(math::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(math::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(math::Approximately(1.0f, 1.0001f));
    // The tolerance shrinks with the operands, so next to zero even 1e-30 counts as different.
    EXPECT_FALSE(math::Approximately(0.0f, 1e-30f));
}

TEST(MathF, SmoothDampSettlesOnTheTargetWithoutPassingIt) {
    float value = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        // SmoothDamp updates `velocity` by reference, so the same variable must go into the next
        // call. 300 frames of 1/60 s make 5 s, many times the 0.3 s smoothing time.
        value = math::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}
