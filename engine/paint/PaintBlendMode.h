#pragma once

namespace eng {

/// How a brush stroke combines its colour c, at strength s (0..1), with a texel's colour d.
enum class PaintBlendMode {
    /// Colour over the texel: rgb = d.rgb·(1 − t) + c.rgb·t and a = d.a + (1 − d.a)·t, with t = s·c.a.
    AlphaBlend = 0,
    /// Towards the colour in all four channels: d·(1 − s) + c·s (at full strength the texel becomes c exactly).
    Replace = 1,
    /// Adds the colour: d + c·s.
    Add = 2,
    /// Subtracts the colour: d − c·s.
    Subtract = 3,
};
/// Scene files give the blend mode as 0 to 3.
constexpr int EnumValueCount(PaintBlendMode) {
    return 4;
}

} // namespace eng
