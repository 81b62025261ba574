#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "math/Bits.h"
#include "math/Color32.h"

using namespace eng;

namespace {

// FromColor's byte for one channel from plain arithmetic: the same clamp and float product, then the nearest
// whole number with ties to even (the fraction of a float is exact, so the comparison with one half is too).
std::uint8_t ReferenceByte(float v) {
    const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    const float product = clamped * 255.0f;
    const int whole = static_cast<int>(product);
    const float fraction = product - static_cast<float>(whole);
    const bool up = fraction > 0.5f || (fraction == 0.5f && (whole & 1) != 0);
    return static_cast<std::uint8_t>(whole + (up ? 1 : 0));
}

std::uint8_t CurrentByte(float v) {
    return Color32::FromColor({v, v, v, v}).r;
}

// The sanitizer builds run many times slower; there every 41st pattern (and each one near a step) is checked.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint32_t Stride = 41;
#else
constexpr std::uint32_t Stride = 1;
#endif

struct Mismatches {
    std::uint64_t count = 0;
    std::uint32_t first = 0;
    void Add(std::uint32_t bits) {
        if (count++ == 0) first = bits;
    }
};

// Runs FromFloats and QuantiseFloats over the patterns first, first + stride, ... below `end` in blocks and
// compares each with the reference; where the reference byte steps, the scalar FromColor is compared too.
void CheckRange(std::uint32_t first, std::uint64_t end, std::uint32_t stride, Mismatches& bytes, Mismatches& quantised,
                Mismatches& current) {
    constexpr std::size_t Block = 4096 + 3; // not a multiple of 16, so the scalar tail runs as well
    std::vector<float> in(Block), floats(Block);
    std::vector<std::uint8_t> out(Block);
    float tenths[256];
    for (int b = 0; b < 256; ++b)
        tenths[b] = static_cast<float>(b) / 255.0f;
    std::uint8_t previous = ReferenceByte(eng::BitCast<float>(first));
    std::uint64_t bits = first;
    while (bits < end) {
        std::size_t n = 0;
        for (; n < Block && bits < end; ++n, bits += stride)
            in[n] = floats[n] = eng::BitCast<float>(static_cast<std::uint32_t>(bits));
        Color32::FromFloats(in.data(), out.data(), n);
        Color32::QuantiseFloats(floats.data(), n);
        // Counted without branches first; the slow look for the culprit only runs when something differs.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < n; ++i)
            wrong += (out[i] != ReferenceByte(in[i])) | (floats[i] != tenths[out[i]]);
        if (wrong != 0)
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint32_t pattern = eng::BitCast<std::uint32_t>(in[i]);
                if (out[i] != ReferenceByte(in[i])) bytes.Add(pattern);
                if (eng::BitCast<std::uint32_t>(floats[i]) != eng::BitCast<std::uint32_t>(tenths[out[i]]))
                    quantised.Add(pattern);
            }
        // Where the byte steps, the scalar FromColor is compared over the patterns around the step.
        if (ReferenceByte(in[n - 1]) == previous) continue;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t expected = ReferenceByte(in[i]);
            if (expected == previous) continue;
            const std::uint32_t pattern = eng::BitCast<std::uint32_t>(in[i]);
            for (std::uint32_t near = pattern - 8; near != pattern + 8; ++near)
                if (CurrentByte(eng::BitCast<float>(near)) != ReferenceByte(eng::BitCast<float>(near)))
                    current.Add(near);
            previous = expected;
        }
    }
}

} // namespace

TEST(Color32, FastConversionMatchesRoundingHalfToEvenForEveryFloatFromZeroToOne) {
    Mismatches bytes, quantised, current;
    CheckRange(0u, std::uint64_t{eng::BitCast<std::uint32_t>(1.0f)} + 1, Stride, bytes, quantised, current);
    EXPECT_EQ(bytes.count, 0u) << "first at 0x" << std::hex << bytes.first;
    EXPECT_EQ(quantised.count, 0u) << "first at 0x" << std::hex << quantised.first;
    EXPECT_EQ(current.count, 0u) << "first at 0x" << std::hex << current.first;
}

TEST(Color32, FastConversionMatchesOutsideZeroToOne) {
    Mismatches bytes, quantised, current;
    // A sweep over every sign and exponent (negatives, values above 1, infinities and NaNs).
    CheckRange(0u, std::uint64_t{1} << 32, 65537, bytes, quantised, current);
    const float special[] = {-0.0f,
                             -1e-45f,
                             -0.5f,
                             -1.0f,
                             1.0000001f,
                             2.0f,
                             255.0f,
                             1e30f,
                             3.4e38f,
                             -3.4e38f,
                             INFINITY,
                             -INFINITY,
                             NAN,
                             -NAN,
                             eng::BitCast<float>(0x7F800001u),
                             eng::BitCast<float>(0xFFFFFFFFu)};
    for (float v : special) {
        std::uint8_t fast = 0;
        Color32::FromFloats(&v, &fast, 1);
        EXPECT_EQ(fast, CurrentByte(v)) << v;
        EXPECT_EQ(fast, ReferenceByte(v)) << v;
    }
    EXPECT_EQ(bytes.count, 0u) << "first at 0x" << std::hex << bytes.first;
    EXPECT_EQ(quantised.count, 0u) << "first at 0x" << std::hex << quantised.first;
    EXPECT_EQ(current.count, 0u) << "first at 0x" << std::hex << current.first;
}

TEST(Color32, QuantisedFloatsEqualTheScalarRoundTrip) {
    // The vector path (16 channels at a time) and the scalar tail against FromColor(c).ToColor().
    std::vector<float> channels;
    for (int i = 0; i < 2000; ++i)
        channels.push_back(static_cast<float>(i) / 1000.0f - 0.5f + 0.00049f * static_cast<float>(i % 3));
    std::vector<float> quantised = channels;
    Color32::QuantiseFloats(quantised.data(), quantised.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const float v = channels[i];
        EXPECT_EQ(eng::BitCast<std::uint32_t>(quantised[i]),
                  eng::BitCast<std::uint32_t>(Color32::FromColor({v, v, v, v}).ToColor().r))
            << v;
    }
}
