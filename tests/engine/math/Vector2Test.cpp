/*
 * Pins down the 2D vector helpers at their edge cases: tiny lengths, clamping, signed angles,
 * stepping to a target and conversion to and from three dimensions.
 */
#include "MathTestHelpers.h"

using namespace eng;
using eng::test::Near;

TEST(Vector2, NormalizedGivesZeroAtOrBelowTheThreshold) {
    EXPECT_TRUE(Near(Vector2(0.3f, 0.4f).Normalized(), {0.6f, 0.8f}));
    // A length of exactly 1e-5 still counts as zero, so the threshold itself is excluded.
    EXPECT_EQ(Vector2(1e-5f, 0.0f).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
}

TEST(Vector2, ClampMagnitudeKeepsTheDirection) {
    // A finger 100 px from the joystick centre with a 50 px rim: the knob stays on the rim.
    struct Case {
        Vector2 in, out;
    };
    const Case cases[] = {{{60, 80}, {30, 40}}, {{30, 40}, {30, 40}}, {{-100, 0}, {-50, 0}}, {{0, 0}, {0, 0}}};
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Vector2::ClampMagnitude(c.in, 50.0f), c.out, 1e-4f)) << c.in;
}

TEST(Vector2, SignedAngleIsCounterClockwisePositive) {
    struct Case {
        Vector2 to;
        float degrees;
    };
    // Straight behind gives +180, not -180, and a zero vector gives 0.
    const Case cases[] = {{{0, 1}, 90.0f}, {{0, -1}, -90.0f}, {{-1, 0}, 180.0f}, {{1, 1}, 45.0f}, {{0, 0}, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), c.to), c.degrees, 1e-3f) << c.to;
}

TEST(Vector2, MoveTowardsArrivesExactly) {
    // The step of 5 exceeds the distance of about 0.92, so the target itself must come back.
    EXPECT_EQ(Vector2::MoveTowards({0.1f, 0.2f}, {0.7f, 0.9f}, 5.0f), Vector2(0.7f, 0.9f));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {0, 10}, 4.0f), {0, 4}));
}

TEST(Vector2, LiftsOntoAndDropsFromThreeDimensions) {
    EXPECT_EQ(Vector3(Vector2(1, 2), 3.0f), Vector3(1, 2, 3));
    EXPECT_EQ(ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
}
