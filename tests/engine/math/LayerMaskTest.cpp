/*
 * Checks the mask as a 32-bit set with one bit per layer, up to the sign bit.
 */
#include "MathTestHelpers.h"

using namespace eng;

TEST(LayerMask, ContainsTestsTheLayerBitByItsLowFiveBits) {
    const LayerMask mask = LayerMask::FromLayers({0, 2});
    EXPECT_EQ(mask.value, 5);
    struct Case {
        int layer;
        bool contained;
    };
    // The layer is taken modulo 32: 34 and -30 both land on bit 2, which is set, and 33 on bit 1,
    // which is clear.
    const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {34, true}, {33, false}, {-30, true}};
    for (const Case& c : cases)
        EXPECT_EQ(mask.Contains(c.layer), c.contained) << c.layer;
}

TEST(LayerMask, SetOperations) {
    const LayerMask a = LayerMask::FromLayers({1, 8});
    const LayerMask b = LayerMask::FromLayer(8);
    EXPECT_EQ(a & b, b);
    // Layer 31 is the int's sign bit, hence the unsigned literal and the cast.
    EXPECT_EQ((a | LayerMask::FromLayer(31)).value, static_cast<int>(0x80000102u));
    EXPECT_EQ(a ^ b, LayerMask::FromLayer(1));
    EXPECT_FALSE((~a).Contains(8));
    EXPECT_TRUE((~a).Contains(9));
    EXPECT_TRUE(LayerMask::Everything().Contains(31));
    EXPECT_FALSE(LayerMask::Nothing().Contains(0));
}
