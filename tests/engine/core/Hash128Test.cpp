/*
 * Checks that Hash128 works as a key built by appending values: equal sequences agree, while a
 * different order or split, or even an empty string, changes the result. Text form and ordering
 * both put the high half first.
 */
#include "core/Hash128.h"

#include <bit>
#include <unordered_set>

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Hash128Test, DefaultIsZero) {
    Hash128 h;
    EXPECT_EQ(h.lo, 0u);
    EXPECT_EQ(h.hi, 0u);
    EXPECT_EQ(h.ToString(), "00000000000000000000000000000000");
}

TEST(Hash128Test, CountingFromZeroGivesDistinctKeys) {
    std::unordered_set<Hash128> keys;
    for (int32_t i = 0; i < 10000; ++i) {
        Hash128 h;
        h.Append(i);
        keys.insert(h);
    }
    EXPECT_EQ(keys.size(), 10000u);
    // Appending 0 must not leave the hash at its default of zero.
    EXPECT_FALSE(keys.contains(Hash128{}));
}

TEST(Hash128Test, NeighbouringInputsFlipAboutHalfTheBits) {
    int totalFlips = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        Hash128 a, b;
        a.Append(i);
        b.Append(i + 1);
        totalFlips += std::popcount(a.lo ^ b.lo) + std::popcount(a.hi ^ b.hi);
    }
    // Half of 128 bits is 64; the mean over 1000 neighbouring pairs may stray by 4.
    EXPECT_NEAR(totalFlips / 1000.0, 64.0, 4.0);
}

TEST(Hash128Test, EqualSequencesGiveEqualHashes) {
    auto build = [] {
        Hash128 h;
        h.Append(int32_t{-4});
        h.Append(7u);
        h.Append(0.25f);
        h.Append("level-03, a name longer than eight bytes");
        return h;
    };
    EXPECT_EQ(build(), build());
    EXPECT_EQ(build().ToString(), build().ToString());

    // The two zeros differ in their bits but compare equal, so they must hash alike.
    Hash128 positive, negative;
    positive.Append(0.0f);
    negative.Append(-0.0f);
    EXPECT_EQ(positive, negative);
}

TEST(Hash128Test, OrderAndSplitOfAppendsMatter) {
    Hash128 ab, ba;
    ab.Append(1);
    ab.Append(2);
    ba.Append(2);
    ba.Append(1);
    EXPECT_NE(ab, ba);
    EXPECT_TRUE(ab < ba || ba < ab);

    // Both sequences hold the bytes "abc", so only the boundary between appends can tell them
    // apart.
    Hash128 split1, split2, empty;
    split1.Append("ab");
    split1.Append("c");
    split2.Append("a");
    split2.Append("bc");
    EXPECT_NE(split1, split2);
    empty.Append("");
    EXPECT_NE(empty, Hash128{});
}

TEST(Hash128Test, ToStringIsHighHalfThenLowHalf) {
    Hash128 h{0x0123456789abcdefull, 0xfedcba9876543210ull};
    EXPECT_EQ(h.ToString(), "fedcba98765432100123456789abcdef");
    // The low half comes first in the braces, yet the high half decides the order: 0 < 1 outweighs
    // 5 > 0.
    EXPECT_TRUE((Hash128{5, 0}) < (Hash128{0, 1}));
}

} // namespace
} // namespace eng
