/*
 * Pins the rotation conventions and the edge cases of quaternions. Products apply the right factor
 * first, positive turns follow the left-handed axes, and Euler angles turn about z, then x, then
 * y. Since q and -q are the same rotation, results of rounding arithmetic go through SameRotation,
 * while exact comparison is kept for results that must be returned as they are, such as a reached
 * target or the identity fallback. Degenerate input, such as zero vectors, parallel directions and
 * gimbal lock, has an agreed answer too.
 */
#include "MathTestHelpers.h"

#include <cmath>

using namespace eng;
using eng::test::Near;
using eng::test::NearAngle;
using eng::test::SameRotation;

namespace {

// A quaternion holds the sine and cosine of half its angle, so S45 belongs to a 90 degree turn and
// S22 and C22 to a 45 degree one.
constexpr float S45 = 0.70710678f; // sin 45° = cos 45°
constexpr float S22 = 0.38268343f; // sin 22.5°
constexpr float C22 = 0.92387953f; // cos 22.5°
// Same number as S45, but used for the components of unit vectors along a diagonal.
constexpr float InvSqrt2 = 0.70710678f;

Quaternion Yaw(float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::Up());
}

} // namespace

TEST(Quaternion, HamiltonProductByComponents) {
    const Quaternion a{1, 2, 3, 4};
    const Quaternion b{5, 6, 7, 8};
    // x = 4*5 + 1*8 + 2*7 - 3*6 = 24 and w = 4*8 - 1*5 - 2*6 - 3*7 = -6.
    EXPECT_EQ(a * b, Quaternion(24, 48, 48, -6));
    // Swapping the factors flips the cross product part: x becomes 20 + 8 - 14 + 18 = 32, while w
    // stays.
    EXPECT_EQ(b * a, Quaternion(32, 32, 56, -6));
    EXPECT_EQ(Quaternion::Identity() * a, a);
}

TEST(Quaternion, ProductAppliesTheRightFactorFirst) {
    // Yaw 90 after pitch 90: up → forward → right.
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::Right());
    EXPECT_TRUE(Near((Yaw(90.0f) * pitch) * Vector3::Up(), Vector3::Right()));
    // Here the yaw comes first and leaves up where it is, so the pitch alone takes it to forward.
    EXPECT_TRUE(Near((pitch * Yaw(90.0f)) * Vector3::Up(), Vector3::Forward()));
}

TEST(Quaternion, PositiveTurnsFollowTheLeftHandedAxes) {
    struct Case {
        Vector3 axis, in, out;
    };
    const Case cases[] = {
        {Vector3::Up(), Vector3::Forward(), Vector3::Right()}, // yaw right
        {Vector3::Right(), Vector3::Up(), Vector3::Forward()}, // pitch the top forward
        {Vector3::Forward(), Vector3::Right(), Vector3::Up()}, // roll
        {{1, 1, 1}, Vector3::Right(), Vector3::Up()},          // 120° about the diagonal cycles x → y → z
    };
    for (const Case& c : cases) {
        // The diagonal is passed with length sqrt(3), so this case also needs AngleAxis to
        // normalise its axis.
        float degrees = c.axis == Vector3(1, 1, 1) ? 120.0f : 90.0f;
        EXPECT_TRUE(Near(Quaternion::AngleAxis(degrees, c.axis) * c.in, c.out)) << c.axis;
    }
}

TEST(Quaternion, EulerTurnsAboutZThenXThenY) {
    struct Case {
        Vector3 euler, in, out;
    };
    // For (90, 90, 90) applied to forward, the roll about z changes nothing, the pitch takes it
    // down to (0, -1, 0), and the yaw leaves that alone.
    const Case cases[] = {
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},   // x then y (y then x would give forward)
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z then x (x then z would give up)
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z then y (y then z would give back)
        {{90, 90, 90}, {0, 0, 1}, {0, -1, 0}}, // all three (y, x, z order would give up)
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // (0, 0, length) turned by 90 about y
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // (0, length, 0) turned by 90 about x
        {{0, 0, 90}, {2, 0, 0}, {0, 2, 0}},    // (length, 0, 0) turned by 90 about z
        {{0, -30, 0}, {0, 0, 1}, {-0.5f, 0, 0.8660254f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler;
        // Both overloads must agree exactly, not just within a tolerance.
        EXPECT_EQ(Quaternion::Euler(c.euler), Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 90, 0), {0, S45, 0, S45}));
}

TEST(Quaternion, EulerAnglesReadOutInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // At x = +90 yaw and roll turn about the same line, so 40 and 25 merge into 40 - 25 = 15,
    // which is reported on y with z as 0.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-30, -45, -60}, {330, 315, 300}}, {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 0}, {0, 0, 0}},       {{0, 360, 0}, {0, 0, 0}},           {{0, 720.5f, -0.5f}, {0, 0.5f, 359.5f}},
        {{180, 0, 0}, {0, 180, 180}},                              // the same turn, read with x in [-90, 90]
        {{90, 0, 0}, {90, 0, 0}},                                  // gimbal lock: z reads as 0
        {{-90, 30, 0}, {270, 30, 0}}, {{90, 40, 25}, {90, 15, 0}}, // at x = +90 only y − z is defined
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << c.in;
            // The strict bound matters for tiny negative angles: adding 360 to -1e-6 rounds to 360
            // in float, which has to read as 0.
            EXPECT_LT(e[i], 360.0f) << c.in;
            // Compared modulo 360, so an expected 0 also accepts a reading just below 360.
            EXPECT_TRUE(NearAngle(e[i], c.out[i], 2e-3f)) << c.in << " read " << e;
        }
        // Different angle triples can describe one turn, so the readout must also rebuild the same
        // rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-5f)) << c.in;
    }
}

TEST(Quaternion, AngleAxisRoundTrips) {
    float degrees = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(120.0f, {2, 2, 2}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 120.0f, 1e-3f);
    // The axis comes back with unit length, not as the (2, 2, 2) that was passed in.
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 1).Normalized()));

    // A zero turn has no axis of its own, so right is the agreed one.
    Quaternion::Identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
    // A zero axis cannot be normalised and yields no turn at all.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpOnWorldUpsSide) {
    struct Case {
        Vector3 forward, up, expectedForward, expectedUp;
    };
    // The up hint is made perpendicular to forward: for (0, 1, 1), removing the part along it from
    // (0, 1, 0) leaves (0, 0.5, -0.5), then scaled to length 1. When the two are parallel nothing
    // is left, and the expected result equals the smallest turn from +z to forward.
    const Case cases[] = {
        {{1, 0, 0}, Vector3::Up(), {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, Vector3::Up(), {0, 0, -1}, {0, 1, 0}},
        {{2, 0, 0}, {0, 5, 0}, {1, 0, 0}, {0, 1, 0}},                                  // lengths do not matter
        {{0, 1, 1}, Vector3::Up(), {0, InvSqrt2, InvSqrt2}, {0, InvSqrt2, -InvSqrt2}}, // tilted up 45°
        {{1, 0, 0}, {0, 1, 1}, {1, 0, 0}, {0, InvSqrt2, InvSqrt2}},                    // up hint off the plane
        {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},                                  // rolled onto the side
        {{0, 1, 0}, Vector3::Up(), {0, 1, 0}, {0, 0, -1}},                             // parallel: tip back
        {{0, -3, 0}, Vector3::Up(), {0, -1, 0}, {0, 0, 1}},                            // anti-parallel
        {{1, 0, 0}, Vector3::Zero(), {1, 0, 0}, {0, 1, 0}},                            // no up hint
        {Vector3::Zero(), Vector3::Up(), {0, 0, 1}, {0, 1, 0}},                        // zero forward: identity
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f) << c.forward;
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.expectedForward)) << c.forward << " up " << c.up;
        // Forward alone leaves the roll open; checking up as well fixes the whole rotation.
        EXPECT_TRUE(Near(q * Vector3::Up(), c.expectedUp)) << c.forward << " up " << c.up;
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 0}), {0, S45, 0, S45}));
    // Looking 45 degrees up is a pitch of -45, since positive pitch tips forward downwards, hence
    // the negative x.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 1, 1}), {-S22, 0, 0, C22}));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, FromToRotationIsTheSmallestTurn) {
    struct Case {
        Vector3 from, to;
        Quaternion expected; // all zero where several half turns qualify
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, S45, 0, S45}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, S45, S45}},
        {{0, 0, 1}, {0, 1, 1}, {-S22, 0, 0, C22}},
        {{0, 0, 1}, {0, 0, 3}, Quaternion::Identity()},
        {{0, 0, 1}, {0, 0, -1}, {}}, // opposite vectors: a half turn about some perpendicular axis
        {{1, 0, 0}, {-1, 0, 0}, {}},
        {{0, 1, 0}, {0, -1, 0}, {}},
        {{1, 2, 3}, {-2, -4, -6}, {}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized())) << c.from << " -> " << c.to;
        // Many turns carry `from` onto `to`. The smallest is the one whose own angle equals the
        // angle between the two vectors, so this rules out the longer ones.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 2e-3f) << c.from;
        // A rotation has unit length, so the all-zero marker cannot clash with a real expectation.
        if (c.expected != Quaternion{}) {
            EXPECT_TRUE(SameRotation(q, c.expected)) << c.from << " -> " << c.to;
        }
    }
    // A zero vector has no direction to turn from, so the result is no turn.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, AngleSnapsToZeroAboveTheDotThreshold) {
    struct Case {
        Quaternion a, b;
        float degrees, tolerance;
    };
    // The dot product is the cosine of half the angle, so the threshold 0.999999 corresponds to
    // about 0.16 degrees: 0.1 reads as exactly 0, while 0.2 is measured.
    const Case cases[] = {
        {Quaternion::Identity(), Quaternion::Identity(), 0.0f, 0.0f},
        {Quaternion::Identity(), {0, 0, 0, -1}, 0.0f, 0.0f}, // −q is the same rotation
        {Quaternion::Identity(), Yaw(90), 90.0f, 1e-3f},
        {Yaw(30), Yaw(-30), 60.0f, 1e-3f},
        {Quaternion::Identity(), Yaw(180), 180.0f, 1e-3f},
        {Quaternion::Identity(), Yaw(0.1f), 0.0f, 0.0f},  // cos 0.05° = 0.99999962 > 0.999999
        {Quaternion::Identity(), Yaw(0.2f), 0.2f, 0.01f}, // cos 0.1° = 0.99999848
    };
    // The 0.2 degree case gets a wider tolerance because the arc cosine is steep near 1, where one
    // float step of the dot product already moves the angle by thousandths of a degree.
    for (const Case& c : cases)
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, c.tolerance) << c.b;
}

TEST(Quaternion, RotateTowardsStepsBySlerpAndSnapsWhenClose) {
    struct Case {
        Quaternion from, to;
        float step;
        Quaternion expected;
        bool exact;
    };
    // A step of 30 out of 90 is a third of the arc. In the last case the short way from -100 to
    // 100 is -160, so 40 degrees lead to -140 and not to -60.
    const Case cases[] = {
        {Quaternion::Identity(), Yaw(90), 30.0f, Yaw(30), false},
        {Quaternion::Identity(), Yaw(90), 120.0f, Yaw(90), true},   // the step covers the angle: arrives
        {Quaternion::Identity(), Yaw(90), -30.0f, Yaw(-30), false}, // a negative step turns away
        {Yaw(10), Yaw(10), 5.0f, Yaw(10), true},
        {Yaw(10), Yaw(10.1f), 0.0f, Yaw(10.1f), true},  // within 0.16°: snaps to the target even with no step
        {Yaw(-100), Yaw(100), 40.0f, Yaw(-140), false}, // 160° apart the short way, through 180°
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::RotateTowards(c.from, c.to, c.step);
        if (c.exact) {
            // On arrival the target itself is returned, free of interpolation error, so exact
            // equality holds.
            EXPECT_EQ(q, c.expected) << c.to;
        } else {
            EXPECT_TRUE(SameRotation(q, c.expected)) << c.to << " got " << q;
        }
    }
}

TEST(Quaternion, SlerpFollowsTheShortArcAndUnclampedKeepsGoing) {
    struct Case {
        Quaternion a, b;
        float t;
        bool unclamped;
        Quaternion expected;
    };
    // Slerp limits t to 0..1, while the unclamped form extends the arc: 1.5 * 90 = 135. In the
    // last case the halfway point is the normalised sum, (S45, 0, S45, 2 * S45) / sqrt(3) =
    // (0.408, 0, 0.408, 0.816).
    const Case cases[] = {
        {Quaternion::Identity(), Yaw(90), 0.5f, false, Yaw(45)},
        {Quaternion::Identity(), Yaw(90), 2.0f, false, Yaw(90)},
        {Quaternion::Identity(), Yaw(90), -1.0f, false, Quaternion::Identity()},
        {Quaternion::Identity(), Yaw(90), 1.5f, true, Yaw(135)},
        {Quaternion::Identity(), Yaw(90), 2.0f, true, Yaw(180)},
        {Quaternion::Identity(), Yaw(90), 3.0f, true, Yaw(270)},
        {Quaternion::Identity(), Yaw(90), -0.5f, true, Yaw(-45)},
        {Quaternion::Identity(), -Yaw(90), 0.5f, false, Yaw(45)}, // −b: still the short way
        {Yaw(170), Yaw(-170), 0.5f, false, Yaw(180)},             // across 180°, not back through 0°
        {Yaw(20), Yaw(20), 0.7f, true, Yaw(20)},
        {Quaternion::AngleAxis(90, Vector3::Right()),
         Quaternion::AngleAxis(90, Vector3::Forward()),
         0.5f,
         false,
         {0.40824829f, 0.0f, 0.40824829f, 0.81649658f}},
    };
    for (const Case& c : cases) {
        Quaternion q = c.unclamped ? Quaternion::SlerpUnclamped(c.a, c.b, c.t) : Quaternion::Slerp(c.a, c.b, c.t);
        EXPECT_TRUE(SameRotation(q, c.expected)) << c.b << " at " << c.t << " got " << q;
    }
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(30, -70, 115);
    const Vector3 v{1, -2, 3};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    // The inverse divides the conjugate by the squared length: 2 / 4 = 0.5. A bare conjugate would
    // return 2, and SameRotation would notice because it compares components without normalising.
    EXPECT_TRUE(SameRotation(Quaternion::Inverse({0, 0, 0, 2}), {0, 0, 0, 0.5f}));
}

TEST(Quaternion, NormalizeScalesToUnitOrFallsBackToIdentity) {
    // The length is sqrt(9 + 16) = 5, which gives 3 / 5 and 4 / 5.
    EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 3, 0, 4}), {0, 0.6f, 0, 0.8f}));
    EXPECT_EQ(Quaternion{}.Normalized(), Quaternion::Identity());
    // The plain midpoint of these two has length cos 22.5° = 0.924, so Lerp has to normalise its
    // result to match. At one half, symmetry makes it equal to the spherical midpoint.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Identity(), Yaw(90), 0.5f), Yaw(45)));
}
