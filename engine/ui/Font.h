#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math/Rect.h"
#include "math/Vector2.h"

namespace eng {

class Texture2D;

/// A TrueType font baked once into an atlas picture (white texels whose alpha is the glyph's coverage), from which
/// text is drawn at any size as textured quads. Covers the Latin-1 range; other characters show as '?'.
class Font {
public:
    /// The font used when none is chosen, and when the chosen one cannot be used.
    static constexpr const char* BuiltInPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// The pixel height glyphs are baked at; other sizes scale the baked glyphs.
    static constexpr float BakedSize = 48.0f;

    /// One glyph to draw: its screen rectangle and the part of the atlas it shows.
    struct GlyphQuad {
        Rect rect;
        Rect uv;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads and bakes a font file; null (with one warning naming the file and the reason) when it is not a
    /// regular file or fails FontFile::Check.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file);
    /// The font text is drawn with: $VANTO_FONT, else DejaVu Sans. Loaded on first use; a chosen font that cannot
    /// be used gives one warning and DejaVu Sans instead; null when neither can be used (warned about once).
    static const Font* Default();
    /// Where Default() reads from; an empty path goes back to $VANTO_FONT or DejaVu Sans. Drops the loaded one.
    static void SetDefaultPath(std::filesystem::path file);
    /// The file Default() reads.
    static std::filesystem::path DefaultPath();

    /// The baked glyphs.
    const Texture2D& Atlas() const { return *_atlas; }
    /// Height above the baseline of the tallest glyphs at `size` pixels.
    float Ascent(float size) const;
    /// Depth below the baseline of the lowest glyphs at `size` (a positive number).
    float Descent(float size) const;
    /// Distance between the baselines of two lines at `size`.
    float LineHeight(float size) const;
    /// Width of one line of UTF-8 text at `size`.
    float LineWidth(std::string_view line, float size) const;
    /// Appends the glyphs of one line of UTF-8 text at `size`, its baseline starting at `origin` (screen pixels,
    /// origin bottom-left).
    void LayoutLine(std::string_view line, float size, Vector2 origin, std::vector<GlyphQuad>& out) const;

private:
    struct Baked;
    Font();
    static std::unique_ptr<Font> Read(const std::filesystem::path& file, std::string& why);
    std::unique_ptr<Baked> _baked;
    std::unique_ptr<Texture2D> _atlas;
};

} // namespace eng
