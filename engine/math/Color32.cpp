#include "math/Color32.h"

#include <cstdint>

#include "math/MathF.h"

#include <ostream>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// NaN fails `v > 0` and becomes 0, so the float-to-int conversion always sees a value in 0..255.
std::uint8_t ToByte(float v) {
    float clamped = v > 0.0f ? math::Clamp01(v) : 0.0f;
    return static_cast<std::uint8_t>(math::RoundToInt(clamped * 255.0f));
}

// The same steps as ToByte without the call into remainder(): v·255 lies in 0..255, where adding 2^23 leaves no
// fraction bits, so the addition itself rounds half to even in the default rounding mode (the engine never
// changes it) and the subtraction is exact.
std::uint8_t ToByteFast(float v) {
    float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    constexpr float Shift = 8388608.0f;
    volatile float shifted = clamped * 255.0f + Shift; // volatile: no contraction into one fused step
    return static_cast<std::uint8_t>(static_cast<int>(shifted - Shift));
}

#if defined(__SSE2__)
// Sixteen channels: clamp (max with 0 first, so NaN becomes 0 as `v > 0` does), scale, and convert with
// cvtps2dq, which rounds half to even in the default rounding mode.
inline __m128i ToBytes16(const float* in) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 scale = _mm_set1_ps(255.0f);
    __m128i q[4];
    for (int k = 0; k < 4; ++k) {
        __m128 v = _mm_loadu_ps(in + 4 * k);
        v = _mm_min_ps(_mm_max_ps(v, zero), one);
        q[k] = _mm_cvtps_epi32(_mm_mul_ps(v, scale));
    }
    return _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
}
#endif

} // namespace

void Color32::FromFloats(const float* channels, std::uint8_t* bytes, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= count; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), ToBytes16(channels + i));
#endif
    for (; i < count; ++i)
        bytes[i] = ToByteFast(channels[i]);
}

void Color32::FromFloatsStreamed(const float* channels, std::uint8_t* bytes, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Plain stores up to a 16-byte boundary, then stores that need no read of the line first.
    for (; i < count && (reinterpret_cast<std::uintptr_t>(bytes + i) & 15u) != 0; ++i)
        bytes[i] = ToByteFast(channels[i]);
    for (; i + 16 <= count; i += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(bytes + i), ToBytes16(channels + i));
#endif
    for (; i < count; ++i)
        bytes[i] = ToByteFast(channels[i]);
}

void Color32::StreamedStoresDone() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

void Color32::QuantiseFloats(float* channels, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = ToBytes16(channels + i);
        const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
        const __m128i words[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                                  _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
        // A true division, as ToColor does: a multiplication by 1/255 would differ in the last bit.
        for (int k = 0; k < 4; ++k)
            _mm_storeu_ps(channels + i + 4 * k, _mm_div_ps(_mm_cvtepi32_ps(words[k]), scale));
    }
#endif
    for (; i < count; ++i)
        channels[i] = static_cast<float>(ToByteFast(channels[i])) / 255.0f;
}

Color32 Color32::FromColor(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

std::ostream& operator<<(std::ostream& out, Color32 c) {
    return out << "RGBA(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ')';
}

} // namespace eng
