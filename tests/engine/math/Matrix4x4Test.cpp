/*
 * Checks 4x4 matrices from storage order up to camera matrices. Vectors are columns, so in a
 * product the right factor acts first, and index = column * 4 + row. World space looks along +z
 * while view space looks along -z, and the projections take view space to a cube from -1 to 1,
 * with the near plane at -1. The inverse is tested on affine, projective and general matrices,
 * since each stresses different elements.
 */
#include "MathTestHelpers.h"

#include <cmath>

using namespace eng;
using eng::test::Near;
using eng::test::SameRotation;

namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
    // Stops at the first element that is off and names its index in storage order; index 13, for
    // example, is row 1 of column 3.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(actual.m[i] - expected.m[i]) > tolerance)
            return ::testing::AssertionFailure() << "element " << i << ":\n" << actual << "\nexpected\n" << expected;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(Matrix4x4, StoresColumnMajorWithTranslationInTheLastColumn) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    // For (1, 0, 0) the scale gives (2, 0, 0), the yaw (0, 0, -2), and the move (1, 2, 1).
    // Directions skip the move.
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    struct Case {
        Vector3 in, point, direction;
    };
    const Case cases[] = {
        {{1, 0, 0}, {1, 2, 1}, {0, 0, -2}}, // (2, 0, 0) yawed right onto −z
        {{0, 0, 1}, {3, 2, 3}, {2, 0, 0}},  // (0, 0, 2) yawed onto +x
        {{0, 1, 0}, {1, 4, 3}, {0, 2, 0}},
        {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(c.in), c.point)) << c.in;
        // The bottom row of a TRS matrix is (0, 0, 0, 1), so w is 1 and the version that divides
        // by w must agree with the 3x4 one.
        EXPECT_TRUE(Near(m.MultiplyPoint(c.in), c.point)) << c.in;
        EXPECT_TRUE(Near(m.MultiplyVector(c.in), c.direction)) << c.in;
    }
    EXPECT_TRUE(NearMatrix(m,
                           Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) *
                               Matrix4x4::Scale({2, 2, 2}),
                           1e-6f));
}

TEST(Matrix4x4, DecomposesATrsMatrix) {
    const Quaternion q = Quaternion::Euler(20, -35, 50);
    // The scales are positive on purpose of a unique answer: two negated axes equal a half turn,
    // so signs could not be told apart from rotation.
    const Matrix4x4 m = Matrix4x4::TRS({4, -5, 6}, q, {1, 2, 3});
    EXPECT_EQ(m.GetPosition(), Vector3(4, -5, 6));
    EXPECT_TRUE(Near(m.GetScale(), {1, 2, 3}));
    EXPECT_TRUE(SameRotation(m.GetRotation(), q));
}

TEST(Matrix4x4, InverseRoundTrips) {
    Matrix4x4 general;
    // Filled in storage order, this gives a bottom row of (3, -1, 1, 6), so an inverse that
    // assumes (0, 0, 0, 1) there would fail.
    const float values[16] = {2, 0, 1, 3, 1, 4, 0, -1, 0, 2, 5, 1, 1, 0, 2, 6};
    for (int i = 0; i < 16; ++i)
        general.m[i] = values[i];
    const Matrix4x4 cases[] = {
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3}),
        Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f),
        Matrix4x4::Orthographic(-4, 4, -3, 3, 0.1f, 50),
        Matrix4x4::View({5, 6, 7}, Quaternion::Euler(-20, 130, 5)),
        general,
    };
    // The point has z = -4, between the near and far planes of both projections, so the
    // perspective divide is by w = 4 and not by something near zero.
    const Vector3 p{0.5f, -1.5f, -4.0f};
    for (const Matrix4x4& m : cases) {
        Matrix4x4 inverse = m.Inverse();
        EXPECT_TRUE(NearMatrix(m * inverse, Matrix4x4::Identity(), 1e-5f)) << m;
        EXPECT_TRUE(NearMatrix(inverse * m, Matrix4x4::Identity(), 1e-5f)) << m;
        EXPECT_TRUE(Near(inverse.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f)) << m;
    }
}

TEST(Matrix4x4, InverseOfKnownAndSingularMatrices) {
    const Matrix4x4 m = Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Scale({2, 4, 8});
    // Inverting a product reverses its order: the move is undone first, then the scale.
    const Matrix4x4 expected = Matrix4x4::Scale({0.5f, 0.25f, 0.125f}) * Matrix4x4::Translate({-1, -2, -3});
    EXPECT_TRUE(NearMatrix(m.Inverse(), expected, 1e-7f));
    // The determinant is the volume factor 2 * 4 * 8; the translation adds nothing.
    EXPECT_FLOAT_EQ(m.Determinant(), 64.0f);
    // A flattened axis makes the determinant 0, and the agreed answer is the zero matrix instead
    // of a division by zero.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToTheClipDepthRange) {
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 10.0f);
    struct Case {
        Vector3 view, ndc;
    };
    // The 90 degree field of view is vertical: at depth 1 half the height is tan 45° = 1 and, with
    // aspect 2, half the width is 2. At depth 10 both are ten times larger.
    const Case cases[] = {
        {{0, 0, -1}, {0, 0, -1}},
        {{0, 0, -10}, {0, 0, 1}},
        {{2, 1, -1}, {1, 1, -1}},       // top-right corner of the near plane
        {{-20, -10, -10}, {-1, -1, 1}}, // bottom-left corner of the far plane
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 1e-5f)) << c.view;
}

TEST(Matrix4x4, OrthographicMapsTheViewBoxToTheUnitCube) {
    const Matrix4x4 o = Matrix4x4::Orthographic(-2, 2, -1, 1, 0.5f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, -0.5f}), {1, 1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, -10}), {-1, -1, 1}));
    // Orthographic depth is linear, so the midpoint (0.5 + 10) / 2 = 5.25 maps to 0.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -5.25f}), {0, 0, 0}));
}

TEST(Matrix4x4, ViewPutsWhatIsInFrontOfTheCameraAtNegativeZ) {
    struct Case {
        Vector3 cameraPosition;
        Quaternion cameraRotation;
        Vector3 world, view;
    };
    // A yaw of 90 turns the camera to face +x, so (5, 0, 0) lies 5 units ahead and gets z = -5.
    const Case cases[] = {
        {{0, 0, -10}, Quaternion::Identity(), {0, 0, 0}, {0, 0, -10}},
        {{0, 0, -10}, Quaternion::Identity(), {1, 2, 0}, {1, 2, -10}}, // right stays right, up stays up
        {{0, 0, 0}, Quaternion::Euler(0, 90, 0), {5, 0, 0}, {0, 0, -5}},
        {{0, 0, 0}, Quaternion::Euler(0, 90, 0), {0, 0, -1}, {1, 0, 0}}, // −z is this camera's right
        {{1, 5, 1}, Quaternion::Euler(90, 0, 0), {1, 0, 1}, {0, 0, -5}}, // looking straight down
    };
    for (const Case& c : cases) {
        Matrix4x4 view = Matrix4x4::View(c.cameraPosition, c.cameraRotation);
        EXPECT_TRUE(Near(view.MultiplyPoint3x4(c.world), c.view, 1e-5f)) << c.world;
        // The view matrix is the inverse of the camera's world matrix with z mirrored; without the
        // mirror, things ahead would land at positive z.
        Matrix4x4 flippedWorld =
            (Matrix4x4::TRS(c.cameraPosition, c.cameraRotation, Vector3::One()) * Matrix4x4::Scale({1, 1, -1}))
                .Inverse();
        EXPECT_TRUE(NearMatrix(view, flippedWorld, 1e-5f));
    }
    // LookAtView takes a viewing direction as its second argument, not a point to look at: the
    // same vector goes into LookRotation.
    EXPECT_TRUE(NearMatrix(Matrix4x4::LookAtView({1, 2, 3}, {1, 0, 1}),
                           Matrix4x4::View({1, 2, 3}, Quaternion::LookRotation({1, 0, 1})), 1e-6f));
}
