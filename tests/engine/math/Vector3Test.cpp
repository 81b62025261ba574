#include "MathTestHelpers.h"

using namespace eng;
using eng::test::Near;

TEST(Vector3, NormalizedGivesZeroAtOrBelowTheThreshold) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}}, {{0.0f, 2e-5f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{1e-5f, 0.0f, 0.0f}, Vector3::Zero()}, // exactly 1e-5 long: not above the threshold
        {{0.0f, 0.0f, 1e-6f}, Vector3::Zero()},   {Vector3::Zero(), Vector3::Zero()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.in.Normalized(), c.out)) << c.in;
        Vector3 v = c.in;
        v.Normalize();
        EXPECT_EQ(v, c.in.Normalized());
    }
}

TEST(Vector3, MoveTowardsLandsExactlyOnTheTargetWhenWithinReach) {
    struct Case {
        Vector3 from, to;
        float step;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 4.0f, {4, 0, 0}},                           // 10 away at 8 units/s for 0.5 s
        {{0, 0, 0}, {3, 0, 0}, 4.0f, {3, 0, 0}},                            // 3 away: arrives
        {{0, 0, 0}, {3, 4, 0}, 5.0f, {3, 4, 0}},                            // a step of exactly the distance
        {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, 1.0f, {0.4f, 0.5f, 0.6f}}, // bit-exact arrival
        {{1, 2, 3}, {1, 2, 3}, 0.0f, {1, 2, 3}},
        {{1, 2, 3}, {1, 2, 3}, -1.0f, {1, 2, 3}},  // zero distance wins over a negative step
        {{0, 0, 0}, {1, 0, 0}, -2.0f, {-2, 0, 0}}, // a negative step moves away
        {{0, 0, 0}, {0, 6, 8}, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 r = Vector3::MoveTowards(c.from, c.to, c.step);
        if (c.out == c.to) {
            EXPECT_EQ(r, c.to) << c.from << " -> " << c.to;
        } else {
            EXPECT_TRUE(Near(r, c.out)) << c.from << " -> " << c.to;
        }
    }
}

TEST(Vector3, ProjectOnPlaneSkipsOnlyAnExactlyZeroNormal) {
    struct Case {
        Vector3 v, normal, out;
        float tolerance;
    };
    const Case cases[] = {
        {{1, 2, 3}, {0, 2, 0}, {1, 0, 3}, 1e-6f},      // the normal need not be unit length
        {{1, 2, 3}, {0, 0, 0}, {1, 2, 3}, 0.0f},       // n·n = 0: unchanged
        {{3, 4, 0}, {1e-23f, 0, 0}, {3, 4, 0}, 0.0f},  // n·n underflows to 0: unchanged
        {{3, 4, 0}, {1e-20f, 0, 0}, {0, 4, 0}, 1e-4f}, // n·n = 1e-40, a subnormal above the smallest float
        {{0, 0, 5}, {0, 0, -2}, {0, 0, 0}, 0.0f},      // parallel: nothing is left
    };
    for (const Case& c : cases) {
        Vector3 r = Vector3::ProjectOnPlane(c.v, c.normal);
        if (c.tolerance == 0.0f) {
            EXPECT_EQ(r, c.out) << c.normal;
        } else {
            EXPECT_TRUE(Near(r, c.out, c.tolerance)) << c.normal;
        }
    }
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 3, 0}), {0, 2, 0}));
    EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::Zero()), Vector3::Zero());
}

TEST(Vector3, ProjectedForwardThatVanishesNormalisesToZero) {
    // A camera looking straight along the surface normal leaves no direction on the surface.
    Vector3 forward = Vector3::ProjectOnPlane({0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}).Normalized();
    EXPECT_EQ(forward, Vector3::Zero());
    // With no normal at all the camera's own forward is used.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({0.0f, 0.0f, 2.0f}, Vector3::Zero()).Normalized(), Vector3::Forward()));
}

TEST(Vector3, AngleIsUnsignedDegreesAndZeroForVanishingVectors) {
    struct Case {
        Vector3 a, b;
        float degrees;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90.0f},
        {Vector3::Forward(), Vector3::Back(), 180.0f},
        {{1, 1, 0}, {1, 0, 0}, 45.0f},
        {{2, 0, 0}, {5, 0, 0}, 0.0f},
        {Vector3::Forward(), Vector3::Zero(), 0.0f},
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0.0f},  // √(|a|²|b|²) = 1e-16, below 1e-15
        {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90.0f}, // 1e-14 is enough
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-3f) << c.a << " " << c.b;
}

TEST(Vector3, SignedAngleIsPositiveForTurnsToTheRightAboutUp) {
    // The joystick yaw: input (x, y) laid on x-z and measured from forward about up.
    struct Case {
        Vector3 to;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0, 0}, 90.0f}, {{-1, 0, 0}, -90.0f},   {{0, 0, -1}, 180.0f},
        {{1, 0, 1}, 45.0f}, {{-1, 0, -1}, -135.0f}, {Vector3::Zero(), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), c.to, Vector3::Up()), c.degrees, 1e-3f) << c.to;
}

TEST(Vector3, ClampMagnitudeShortensOnlyLongVectors) {
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({60, 80, 0}, 50.0f), {30, 40, 0}, 1e-4f));
    EXPECT_EQ(Vector3::ClampMagnitude({30, 40, 0}, 50.0f), Vector3(30, 40, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 0}, 0.0f), Vector3::Zero());
}

TEST(Vector3, ReflectMirrorsOffThePlane) {
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::Reflect({0, 0, 2}, Vector3::Back()), Vector3(0, 0, -2));
}
