/*
 * Writes one channel of a by-value colour and returns that copy through the comma operator,
 * leaving the caller's colour unchanged; values are not clamped here.
 */
#pragma once

#include "math/Color.h"

namespace Kestrum::_Core::Helpers {

/// A colour with one channel replaced.
class ColorExtensions {
public:
    static eng::Color SetR(eng::Color c, float value) { return c.r = value, c; }
    static eng::Color SetG(eng::Color c, float value) { return c.g = value, c; }
    static eng::Color SetB(eng::Color c, float value) { return c.b = value, c; }
    static eng::Color SetA(eng::Color c, float value) { return c.a = value, c; }
};

} // namespace Kestrum::_Core::Helpers
