/*
 * Checks the seeded number generator, both as an object and through the static Random calls. The
 * tests start from fixed seeds, so each run draws the same numbers and a failure can be repeated.
 * They cover the raw stream, the agreement of the two interfaces, the bounds of float and int
 * draws, and ranges that are empty or reversed.
 */
#include "core/Random.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(RandomTest, SeedFixesTheStreamOnEveryPlatform) {
    // Reference values of xoshiro128** seeded through SplitMix64, computed outside the engine.
    RandomGenerator generator(12345);
    EXPECT_EQ(generator.NextUInt(), 0x89f4befdu);
    EXPECT_EQ(generator.NextUInt(), 0x94e95a78u);
    EXPECT_EQ(generator.NextUInt(), 0x7a8293bcu);
    EXPECT_EQ(generator.NextUInt(), 0xf0f3ccf8u);
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    RandomGenerator a(7);
    Random::InitState(7);
    RandomGenerator other(8);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        float value = a.Value();
        EXPECT_EQ(value, Random::Value());
        EXPECT_EQ(a.Range(-3.0f, 9.0f), Random::Range(-3.0f, 9.0f));
        EXPECT_EQ(a.Range(-50, 50), Random::Range(-50, 50));
        if (value != other.Value()) ++differences;
    }
    // Two unrelated streams may still agree on a value by chance, so a few matches out of 100 are
    // allowed.
    EXPECT_GT(differences, 90);

    // By now a is far into its stream, so matching a fresh generator shows that reseeding drops
    // the earlier state.
    a.InitState(7);
    RandomGenerator b(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(RandomTest, DrawsStayWithinTheirBounds) {
    RandomGenerator generator(99);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        float value = generator.Value();
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        float f = generator.Range(-2.5f, 4.0f);
        EXPECT_GE(f, -2.5f);
        EXPECT_LE(f, 4.0f);
        int n = generator.Range(3, 7);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 7);
        seen.insert(n);
        // This span is 4294967295, which an int cannot hold, so a width computed as int would
        // overflow.
        int wide = generator.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
    // Equality checks both sides: 7 never came up, and 3, 4, 5 and 6 each did.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
}

TEST(RandomTest, DegenerateRanges) {
    RandomGenerator generator(1);
    struct IntCase {
        int min, max, expected;
    };
    // An int range whose max is not above min gives min, so {5, 2} yields 5; {-1, 0} holds only
    // -1.
    for (IntCase c : {IntCase{5, 5, 5}, {5, 2, 5}, {-1, 0, -1}, {INT_MAX, INT_MIN, INT_MAX}}) {
        EXPECT_EQ(generator.Range(c.min, c.max), c.expected) << c.min << ", " << c.max;
    }
    EXPECT_EQ(generator.Range(1.5f, 1.5f), 1.5f);
    for (int i = 0; i < 1000; ++i) {
        float reversed = generator.Range(4.0f, -1.0f);
        EXPECT_GE(reversed, -1.0f);
        EXPECT_LE(reversed, 4.0f);
    }
}

} // namespace
} // namespace eng
