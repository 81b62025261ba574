#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/Vector2.h"
#include "ui/Font.h"
#include "ui/Graphic.h"
#include "ui/TextAlignment.h"

namespace eng {

/// A label: UTF-8 text drawn with the default font into its rectangle, aligned by row and column. Lines break
/// only at '\n'; text wider than the rectangle runs over its edges.
class Text : public Graphic {
public:
    /// What the label says.
    std::string text;
    /// Glyph height in pixels (the font's line box, before the world scale).
    float fontSize = 32.0f;
    /// Where the text block sits in the rectangle.
    TextAlignment alignment = TextAlignment::UpperLeft;

    /// Width of the widest line and height of all lines at the font size, in pixels; zero without a font.
    Vector2 PreferredSize() const;
    /// The glyph quads the label draws into `rect` (empty without a font).
    std::vector<Font::GlyphQuad> Layout(const Rect& rect) const;

    void Draw(const Rect& rect) const override;

    /// Registers the fields with the type registry.
    static void Reflect(TypeBuilder<Text>& type);

private:
    // What the quads drawn last were laid out from; Draw lays the text out again only when one of these changes.
    struct LaidOut {
        std::string text;
        uint64_t atlasVersion = 0;
        float size = 0.0f;
        TextAlignment alignment = TextAlignment::UpperLeft;
        Rect rect;
        std::vector<Font::GlyphQuad> quads;
    };
    const std::vector<Font::GlyphQuad>& CachedLayout(const Font& font, const Rect& rect) const;

    mutable LaidOut _laidOut;
    mutable bool _hasLayout = false;
};

} // namespace eng
