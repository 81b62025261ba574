/*
 * Breaks a notice into lines that fit the screen, then draws them in a dark box at one corner.
 * Draw converts points to pixels first, and Wrap and the font measurements all work in those
 * pixels.
 */
#include "ui/OverlayLabel.h"

#include <algorithm>

#include "core/Screen.h"
#include "math/Rect.h"
#include "render/Draw2D.h"
#include "render/Texture2D.h"
#include "ui/Font.h"

namespace eng {

std::vector<std::string> OverlayLabel::Wrap(std::string_view text, float size, float width) {
    std::vector<std::string> lines;
    const Font* font = Font::Default();
    if (!font) return lines;
    // With `<=`, empty text and text after a final '\n' still give a line: "a\n" becomes "a" and
    // "".
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        size_t at = 0;
        while (at <= paragraph.size()) {
            size_t space = paragraph.find(' ', at);
            if (space == std::string_view::npos) space = paragraph.size();
            const std::string word(paragraph.substr(at, space - at));
            // Repeated spaces inside a line survive as empty words, while leading spaces vanish
            // because an empty line takes the next word alone.
            const std::string longer = line.empty() ? word : line + " " + word;
            // A word wider than the screen stays whole on a line of its own rather than being cut.
            if (!line.empty() && font->LineWidth(longer, size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void OverlayLabel::Draw(std::string_view text, Corner corner, float size, const Color& color) {
    const Font* font = Font::Default();
    if (!font || text.empty()) return;
    const float ratio = std::max(1.0f, Screen::PixelRatio());
    const float pixels = size * ratio;
    const float margin = 0.4f * pixels;
    const float screenW = static_cast<float>(Screen::Width());
    const float screenH = static_cast<float>(Screen::Height());
    // Four margins come off the width: one outside and one inside the box on either side. At 20
    // points and ratio 2, pixels is 40, margin 16 and the limit screenW - 64. The lower bound of
    // one glyph height keeps the limit positive on a tiny screen.
    const std::vector<std::string> lines = Wrap(text, pixels, std::max(pixels, screenW - 4.0f * margin));
    float width = 0.0f;
    for (const auto& line : lines)
        width = std::max(width, font->LineWidth(line, pixels));
    const float lineHeight = font->LineHeight(pixels);
    const float boxW = width + 2.0f * margin;
    const float boxH = lineHeight * static_cast<float>(lines.size()) + 2.0f * margin;
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    const float x = left ? margin : screenW - margin - boxW;
    // The origin is bottom-left, so a top corner subtracts the box height from the screen height.
    const float y = top ? screenH - margin - boxH : margin;
    Draw2D::Quad(Rect(x, y, boxW, boxH), Color(0.0f, 0.0f, 0.0f, 0.7f));
    std::vector<Font::GlyphQuad> quads;
    // The first baseline lies one ascent below the box's inner top edge; later ones step
    // downwards.
    float baseline = y + boxH - margin - font->Ascent(pixels);
    for (const auto& line : lines) {
        font->LayoutLine(line, pixels, Vector2(x + margin, baseline), quads);
        baseline -= lineHeight;
    }
    for (const auto& q : quads)
        Draw2D::Quad(q.rect, color, &font->Atlas(), q.uv);
}

} // namespace eng
