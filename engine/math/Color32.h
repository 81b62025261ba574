#pragma once

#include "math/Color.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace eng {

/// An RGBA colour of 8-bit channels, as stored in pictures and vertex colours.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    /// Opaque black.
    constexpr Color32() = default;
    /// A colour from its channels; alpha defaults to opaque.
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}

    /// Each channel limited to [0, 1], then rounded from v·255 to the nearest byte (halves to even).
    static Color32 FromColor(Color c);
    /// Each channel divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    /// FromColor over `count` float channels at once (four per texel), writing one byte per channel; the same
    /// bytes as FromColor channel by channel, at about the speed of copying the floats.
    static void FromFloats(const float* channels, std::uint8_t* bytes, std::size_t count);
    /// As FromFloats, writing past the caches (for pictures far larger than they are, which would only push
    /// everything else out); call StreamedStoresDone() before the bytes are read.
    static void FromFloatsStreamed(const float* channels, std::uint8_t* bytes, std::size_t count);
    /// Orders the stores of FromFloatsStreamed before whatever comes next.
    static void StreamedStoresDone();
    /// Brings `count` float channels to 8-bit precision in place: each becomes FromColor's byte divided by 255,
    /// exactly as FromColor(c).ToColor() does.
    static void QuantiseFloats(float* channels, std::size_t count);
};

/// Exact channel-wise equality.
constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
/// Exact channel-wise inequality.
constexpr bool operator!=(Color32 x, Color32 y) {
    return !(x == y);
}
/// Writes "RGBA(r, g, b, a)" with the channels as numbers 0..255.
std::ostream& operator<<(std::ostream& out, Color32 c);

} // namespace eng
