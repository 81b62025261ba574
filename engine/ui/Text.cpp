/*
 * Splits a label into lines, places them in a rectangle by alignment and submits one tinted quad
 * per glyph. Draw goes through CachedLayout, which calls Layout only when an input to the
 * placement has changed. Without a default font nothing is drawn.
 */
#include "ui/Text.h"

#include <cmath>
#include <string_view>

#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "render/Draw2D.h"
#include "render/Texture2D.h"

namespace eng {

namespace {

// Returns views into `text`, which must outlive them unchanged. Both "\n" and "\r\n" end a line,
// and empty text still yields one empty line.
std::vector<std::string_view> Lines(const std::string& text) {
    std::vector<std::string_view> lines;
    std::string_view rest(text);
    for (;;) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

// Needs at least one line, as `lines - 1` is unsigned and would wrap at zero; Lines guarantees
// that.
float BlockHeight(const Font& font, float size, size_t lines) {
    return font.Ascent(size) + font.Descent(size) + static_cast<float>(lines - 1) * font.LineHeight(size);
}

} // namespace

Vector2 Text::PreferredSize() const {
    const Font* font = Font::Default();
    if (!font || fontSize <= 0.0f) return Vector2();
    auto lines = Lines(text);
    float width = 0.0f;
    for (auto line : lines)
        width = std::max(width, font->LineWidth(line, fontSize));
    // Uses the plain font size, without the world scale that Layout applies.
    return Vector2(width, BlockHeight(*font, fontSize, lines.size()));
}

std::vector<Font::GlyphQuad> Text::Layout(const Rect& rect) const {
    std::vector<Font::GlyphQuad> quads;
    const Font* font = Font::Default();
    // Written as a negated comparison so that a NaN size is refused too.
    if (!font || text.empty() || !(fontSize > 0.0f)) return quads;
    // The world scale that sizes the rectangle sizes the glyphs too.
    const float size = fontSize * std::fabs(GetTransform().LossyScale().y);
    if (!(size > 0.0f)) return quads;
    auto lines = Lines(text);
    // The enum runs row by row, three to a row: MiddleRight is 5, giving column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float block = BlockHeight(*font, size, lines.size());
    // The top edge of the block. In a rectangle 100 high at y 0, a block of 40 has its top at 100,
    // 70 or 40 for the upper, middle and lower rows.
    float top = row == 0 ? rect.y + rect.height : row == 1 ? rect.y + (rect.height + block) * 0.5f : rect.y + block;
    float baseline = top - font->Ascent(size);
    for (auto line : lines) {
        float width = font->LineWidth(line, size);
        float left = column == 0   ? rect.x
                     : column == 1 ? rect.x + (rect.width - width) * 0.5f
                                   : rect.x + rect.width - width;
        // Whole pixels keep the glyphs crisp at their baked size.
        font->LayoutLine(line, size, Vector2(std::round(left), std::round(baseline)), quads);
        // Steps the unrounded baseline, so rounding errors do not add up over many lines.
        baseline -= font->LineHeight(size);
    }
    return quads;
}

const std::vector<Font::GlyphQuad>& Text::CachedLayout(const Font& font, const Rect& rect) const {
    const float size = fontSize * std::fabs(GetTransform().LossyScale().y);
    const uint64_t atlas = font.Atlas().Version();
    const Rect& r = _laidOut.rect;
    // The colour is left out of the comparison because Draw applies it to the cached quads. The
    // text is compared last, after the cheaper checks.
    const bool same = _hasLayout && _laidOut.atlasVersion == atlas && _laidOut.size == size &&
                      _laidOut.alignment == alignment && r.x == rect.x && r.y == rect.y && r.width == rect.width &&
                      r.height == rect.height && _laidOut.text == text;
    if (!same) {
        _laidOut.quads = Layout(rect);
        _laidOut.text = text;
        // Storing the version read before the layout would make the next draw miss the cache
        // whenever glyphs were baked.
        _laidOut.atlasVersion = font.Atlas().Version(); // laying out may bake glyphs into the atlas
        _laidOut.size = size;
        _laidOut.alignment = alignment;
        _laidOut.rect = rect;
        _hasLayout = true;
    }
    // The reference points into the cache, so the next new layout of this label overwrites what it
    // shows.
    return _laidOut.quads;
}

void Text::Draw(const Rect& rect) const {
    const Font* font = Font::Default();
    if (!font) return;
    for (const auto& q : CachedLayout(*font, rect))
        Draw2D::Quad(q.rect, color, &font->Atlas(), q.uv);
}

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Inherit<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}

} // namespace eng
