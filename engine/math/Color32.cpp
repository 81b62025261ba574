#include "math/Color32.h"

#include "math/MathF.h"

#include <ostream>

namespace eng {

namespace {

// NaN fails `v > 0` and becomes 0, so the float-to-int conversion always sees a value in 0..255.
std::uint8_t ToByte(float v) {
    float clamped = v > 0.0f ? math::Clamp01(v) : 0.0f;
    return static_cast<std::uint8_t>(math::RoundToInt(clamped * 255.0f));
}

} // namespace

Color32 Color32::FromColor(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

std::ostream& operator<<(std::ostream& out, Color32 c) {
    return out << "RGBA(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ')';
}

} // namespace eng
