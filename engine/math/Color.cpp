/*
 * Holds the clamped blend, which limits t before handing over to LerpUnclamped, and the text
 * output.
 */
#include "math/Color.h"

#include "math/MathF.h"

#include <ostream>

namespace eng {

Color Color::Lerp(Color a, Color b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

} // namespace eng
