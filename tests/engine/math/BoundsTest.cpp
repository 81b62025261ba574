/*
 * Checks a float box held as a center and half-size extents: its corners, growth, overlap, closest
 * point and ray entry. Its faces belong to it, so a point on the surface is contained and boxes
 * that merely touch intersect. Tests that grow the box reuse one object, so their later
 * expectations build on the earlier calls.
 */
#include "MathTestHelpers.h"

using namespace eng;
using eng::test::Near;

TEST(Bounds, CornersAndContainmentIncludeTheSurface) {
    const Bounds b = Bounds::FromMinMax({-1, 0, 2}, {3, 2, 4});
    EXPECT_EQ(b.center, Vector3(1, 1, 3));
    // Extents are half the size: (3 - (-1)) / 2 = 2 on x, where Size() gives the full 4.
    EXPECT_EQ(b.extents, Vector3(2, 1, 1));
    EXPECT_EQ(b.Size(), Vector3(4, 2, 2));
    struct Case {
        Vector3 point;
        bool inside;
    };
    const Case cases[] = {{{1, 1, 3}, true},       {{-1, 0, 2}, true},       {{3, 2, 4}, true},
                          {{3.001f, 1, 3}, false}, {{1, -0.001f, 3}, false}, {{1, 1, 4.5f}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(b.Contains(c.point), c.inside) << c.point;
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds b = Bounds::FromCenterSize({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    b.Encapsulate(Vector3{0, 0, 0}); // already inside: unchanged
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    // The union is taken per axis: min x drops from -1 to -2 and max y rises from 1 to 5, while z
    // stays as the added box lies within it.
    b.Encapsulate(Bounds::FromMinMax({-2, 0, 0}, {0, 5, 0}));
    EXPECT_EQ(b.Min(), Vector3(-2, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 5, 1));
}

TEST(Bounds, IntersectsCountsTouchingFaces) {
    const Bounds a = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    struct Case {
        Vector3 min, max;
        bool hit;
    };
    const Case cases[] = {{{0.5f, 0.5f, 0.5f}, {2, 2, 2}, true},
                          {{1, 0, 0}, {2, 1, 1}, true}, // sharing a face
                          {{1.01f, 0, 0}, {2, 1, 1}, false},
                          {{0.2f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f}, true}, // inside
                          {{0, 2, 0}, {1, 3, 1}, false}};
    for (const Case& c : cases) {
        const Bounds other = Bounds::FromMinMax(c.min, c.max);
        EXPECT_EQ(a.Intersects(other), c.hit) << c.min;
        // The answer must not depend on which box asks. For the box lying inside `a`, a test that
        // looks for corners of one box in the other would succeed from one side only.
        EXPECT_EQ(other.Intersects(a), c.hit) << c.min;
    }
}

TEST(Bounds, ClosestPointClampsOntoTheBox) {
    const Bounds b = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(b.ClosestPoint({1, 1, 1}), Vector3(1, 1, 1));
    EXPECT_EQ(b.ClosestPoint({5, 1, -3}), Vector3(2, 1, 0));
    // The closest point is (2, 1, 0), so the offset is (3, 0, -3) and the square is 9 + 0 + 9 =
    // 18.
    EXPECT_FLOAT_EQ(b.SqrDistance({5, 1, -3}), 18.0f);
}

TEST(Bounds, ExpandGrowsTheFullSize) {
    Bounds b = Bounds::FromCenterSize({1, 1, 1}, {2, 2, 2});
    b.Expand(1.0f);
    EXPECT_EQ(b.Size(), Vector3(3, 3, 3));
    // The amount is added to the full size, half on either side, and a negative one shrinks: 3 +
    // 1, 3 + 0, 3 - 1.
    b.Expand(Vector3{1, 0, -1});
    EXPECT_EQ(b.Size(), Vector3(4, 3, 2));
    EXPECT_EQ(b.center, Vector3(1, 1, 1));
}

TEST(Bounds, IntersectRayReportsTheEntryDistance) {
    const Bounds b = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // Distances are in world units: from z = -5 to the face at -1 is 4, and the diagonal enters at
    // (-1, -1, 0), 4 * sqrt(2) = 5.6568542 away.
    const Case cases[] = {
        {{0, 0, -5}, {0, 0, 1}, true, 4.0f},
        {{0, 0, -5}, {0, 0, 7}, true, 4.0f}, // the direction is normalised
        {{0, 0, 0}, {1, 0, 0}, true, 0.0f},  // starting inside
        {{0, 0, -5}, {0, 0, -1}, false, 0.0f},
        {{0, 3, -5}, {0, 0, 1}, false, 0.0f}, // parallel to the slab, outside it
        {{-5, -5, 0}, {1, 1, 0}, true, 5.6568542f},
    };
    for (const Case& c : cases) {
        float distance = -1.0f;
        EXPECT_EQ(b.IntersectRay(c.origin, c.direction, distance), c.hit) << c.origin;
        // What a miss leaves in `distance` is not pinned here.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f) << c.origin;
        }
    }
}
