/*
 * Pins the float color's default alpha and its interpolation, then the conversion to bytes: clamp
 * to 0..1, scale by 255, round with ties to even, and turn NaN into 0.
 */
#include "MathTestHelpers.h"

#include <limits>

using namespace eng;

TEST(Color, AlphaDefaultsToOpaque) {
    const Color c{0.2f, 0.4f, 0.6f};
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(Color::Clear().a, 0.0f);
}

TEST(Color, LerpClampsTheFraction) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    // With no clamp, a fraction of 2 doubles the step: 0 + (0.5 - 0) * 2 = 1, while alpha stays at
    // 1.
    EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color::Gray(), 2.0f), Color::White());
}

TEST(Color32, ConvertsByClampingAndRounding) {
    struct Case {
        float in;
        std::uint8_t out;
    };
    const Case cases[] = {
        {0.0f, 0},  {1.0f, 255}, {0.5f, 128}, // 127.5 rounds to the even 128
        {0.2f, 51}, {1.2f, 255}, {-0.1f, 0},  {0.998f, 254}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        Color32 c32 = Color32::FromColor({c.in, c.in, c.in, c.in});
        EXPECT_EQ(c32, (Color32{c.out, c.out, c.out, c.out})) << c.in;
    }
    // A byte must survive the trip through float, so b / 255 * 255 has to round back to b.
    for (int v : {0, 1, 51, 128, 254, 255}) {
        const std::uint8_t b = static_cast<std::uint8_t>(v);
        EXPECT_EQ(Color32::FromColor(Color32{b, b, b, b}.ToColor()), (Color32{b, b, b, b})) << v;
    }
    EXPECT_FLOAT_EQ(Color32(128, 0, 0, 255).ToColor().r, 128.0f / 255.0f);
}
