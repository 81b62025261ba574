/*
 * Checks an integer box given by a position and a size, whose upper corner is exclusive, so a zero
 * size on one axis leaves no cells inside.
 */
#include "MathTestHelpers.h"

using namespace eng;

TEST(BoundsInt, ContainsIsHalfOpen) {
    const BoundsInt b{{1, 2, 3}, {2, 2, 2}};
    EXPECT_EQ(b.Max(), Vector3Int(3, 4, 5));
    struct Case {
        Vector3Int cell;
        bool inside;
    };
    const Case cases[] = {
        {{1, 2, 3}, true}, {{2, 3, 4}, true}, {{3, 3, 4}, false}, {{2, 4, 4}, false}, {{0, 2, 3}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(b.Contains(c.cell), c.inside) << c.cell;
    EXPECT_EQ(b.Center(), Vector3(2, 3, 4));
}

TEST(BoundsInt, SetMinMaxKeepsPositionAndSize) {
    BoundsInt b;
    b.SetMinMax({-2, 0, 1}, {3, 1, 1});
    // Size is max minus min: 3 - (-2) = 5, 1 - 0 = 1, 1 - 1 = 0.
    EXPECT_EQ(b, (BoundsInt{{-2, 0, 1}, {5, 1, 0}}));
    EXPECT_FALSE(b.Contains({0, 0, 1})); // an empty z range holds nothing
}
