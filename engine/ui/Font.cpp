/*
 * Turns a font file into one atlas of the characters 32 to 255, then measures and lays out text
 * from the baked boxes. Read() does the loading and hands back a reason on failure, while Load()
 * and Default() decide how to report it. Default() keeps one shared font in a static state, which
 * SetDefaultPath() resets. LineWidth() and LayoutLine() walk a line in the same way, through
 * NextCodePoint() and GlyphIndex() plus the font's own kerning, so a change to one has to be made
 * in the other or measured and drawn text drift apart.
 */
#include "ui/Font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include <stb/stb_truetype.h>

#include "core/Log.h"
#include "render/Texture2D.h"
#include "ui/FontFile.h"

namespace eng {

namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 256 - kFirstChar;
constexpr char kFallbackChar = '?';

/// The next code point of UTF-8 text; a broken sequence counts as one unknown character.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    // The caller must pass i inside the text, as the loops over a line do; i is left on the first
    // byte not used.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
    // sequence.
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte: the bytes C3 A9 give 3 here, then 3 * 64 + 41 =
    // 233.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so it is read next as a character of
        // its own: C3 41 gives one unknown character and then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

int GlyphIndex(uint32_t cp) {
    // Control characters (a tab, say) take the room of a space rather than showing as unknown.
    if (cp < kFirstChar) return 0;
    // Codes 127 to 159 and those from 256 up share the slot of '?', so the result stays inside the
    // baked array; 233 falls through to slot 201.
    if (cp >= kFirstChar + kCharCount || (cp >= 127 && cp < 160)) return kFallbackChar - kFirstChar;
    return static_cast<int>(cp) - kFirstChar;
}

struct DefaultFont {
    std::filesystem::path overridePath;
    std::unique_ptr<Font> font;
    // Set once loading was attempted, so a failure is remembered and not repeated, with its
    // warning, at the next call.
    bool tried = false;
};

DefaultFont& DefaultState() {
    static DefaultFont state;
    return state;
}

} // namespace

struct Font::Baked {
    // stbtt_fontinfo keeps a pointer into these bytes, and kerning is read from them while text is
    // laid out, so they must stay unchanged as long as the font lives.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    stbtt_bakedchar chars[kCharCount]{};
    float scale = 1.0f; // font units to baked pixels
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    int atlasWidth = 0;
    int atlasHeight = 0;
};

Font::Font() : _baked(std::make_unique<Baked>()) {}
// Defined here because destroying the two unique_ptr members needs the full types, which the
// header only declares.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
    std::string why;
    auto font = Read(file, why);
    if (!font) Log::Warning(Format("Font {0} could not be loaded ({1}); text is not drawn", file.string(), why));
    return font;
}

std::unique_ptr<Font> Font::Read(const std::filesystem::path& file, std::string& why) {
    auto fail = [&why](std::string reason) {
        why = std::move(reason);
        return std::unique_ptr<Font>();
    };
    // Checked before reading: a folder opens as a stream that reads nothing, a FIFO would block.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return fail("cannot read the file: " + ec.message());
    if (!std::filesystem::exists(status)) return fail("the file does not exist");
    if (std::filesystem::is_directory(status)) return fail("it is a folder, not a font file");
    if (!std::filesystem::is_regular_file(status)) return fail("it is not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot read the file: " + ec.message());
    if (size == 0) return fail("the file is empty");
    // Tested before the read, so an oversized file is not pulled into memory first.
    if (size > FontFile::MaxBytes) return fail(Format("the file is larger than {0} MiB", FontFile::MaxBytes >> 20));
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open the file");
    std::unique_ptr<Font> font(new Font());
    Baked& b = *font->_baked;
    b.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The file can change between the size query and the read, so the bytes that really arrived
    // are tested again.
    if (b.file.empty()) return fail("the file is empty");
    // The font library trusts every offset in the file; a truncated one would have it read past the end.
    if (std::string problem = FontFile::Check(b.file); !problem.empty()) return fail(problem);
    int offset = stbtt_GetFontOffsetForIndex(b.file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&b.info, b.file.data(), offset)) return fail("not a TrueType font");
    b.scale = stbtt_ScaleForPixelHeight(&b.info, BakedSize);
    stbtt_GetFontVMetrics(&b.info, &b.ascent, &b.descent, &b.lineGap);

    // Latin-1 at 48 pixels fits a 1024 x 512 atlas; the taller one is only a safety net for unusual fonts.
    std::vector<unsigned char> bitmap;
    bool fitted = false;
    for (int height : {512, 1024}) {
        b.atlasWidth = 1024;
        b.atlasHeight = height;
        bitmap.assign(static_cast<size_t>(b.atlasWidth * b.atlasHeight), 0);
        int rows = stbtt_BakeFontBitmap(b.file.data(), offset, BakedSize, bitmap.data(), b.atlasWidth, b.atlasHeight,
                                        kFirstChar, kCharCount, b.chars);
        // The bake returns a positive row number when the whole range fitted, and zero or less
        // when it did not. After a failed second try the font is still used, with the taller atlas
        // and the glyphs that found room.
        if (rows > 0) {
            fitted = true;
            break;
        }
    }
    if (!fitted) Log::Warning(Format("Font {0}: not every glyph fitted into the atlas", file.string()));

    // The bitmap's first row is its top; the picture's row 0 is its bottom.
    font->_atlas = std::make_unique<Texture2D>(b.atlasWidth, b.atlasHeight, TextureFormat::RGBA8);
    std::vector<Color> texels(bitmap.size());
    for (int y = 0; y < b.atlasHeight; ++y) {
        // Rows are copied in reverse: with a height of 512, picture row 0 takes bitmap row 511.
        const unsigned char* row = bitmap.data() + static_cast<size_t>((b.atlasHeight - 1 - y) * b.atlasWidth);
        Color* out = texels.data() + static_cast<size_t>(y * b.atlasWidth);
        for (int x = 0; x < b.atlasWidth; ++x)
            out[x] = Color(1.0f, 1.0f, 1.0f, static_cast<float>(row[x]) / 255.0f);
    }
    font->_atlas->SetPixels(texels);
    font->_atlas->Apply();
    font->_atlas->SetName("Font atlas " + file.filename().string());
    return font;
}

const Font* Font::Default() {
    auto& s = DefaultState();
    if (s.tried) return s.font.get();
    // Set before the attempt, so that the early returns below leave it set as well.
    s.tried = true;
    const std::filesystem::path path = DefaultPath();
    std::string why;
    s.font = Read(path, why);
    if (s.font) return s.font.get();
    // A font named by $VANTO_FONT or SetDefaultPath that cannot be used falls back to the built-in one, with one
    // warning for both.
    std::string fallbackWhy;
    // When the built-in font is what just failed, reading it again is pointless, and the last
    // warning is given instead.
    if (path != BuiltInPath && (s.font = Read(BuiltInPath, fallbackWhy))) {
        Log::Warning(
            Format("Font {0} could not be loaded ({1}); text uses {2} instead", path.string(), why, BuiltInPath));
        return s.font.get();
    }
    Log::Warning(Format("Font {0} could not be loaded ({1}); text is not drawn", path.string(), why));
    return nullptr;
}

void Font::SetDefaultPath(std::filesystem::path file) {
    auto& s = DefaultState();
    s.overridePath = std::move(file);
    // This destroys the shared font, so pointers handed out earlier by Default() must not be used
    // afterwards.
    s.font.reset();
    s.tried = false;
}

std::filesystem::path Font::DefaultPath() {
    auto& s = DefaultState();
    if (!s.overridePath.empty()) return s.overridePath;
    if (const char* env = std::getenv("VANTO_FONT"); env && *env) return env;
    return BuiltInPath;
}

float Font::Ascent(float size) const {
    // Two steps: font units to pixels at the baked height, then to the wanted size, so size 24
    // halves the baked value.
    return static_cast<float>(_baked->ascent) * _baked->scale * size / BakedSize;
}

float Font::Descent(float size) const {
    // Font files store the descent as a negative number below the baseline, hence the sign change.
    return -static_cast<float>(_baked->descent) * _baked->scale * size / BakedSize;
}

float Font::LineHeight(float size) const {
    const Baked& b = *_baked;
    return static_cast<float>(b.ascent - b.descent + b.lineGap) * b.scale * size / BakedSize;
}

float Font::LineWidth(std::string_view line, float size) const {
    const Baked& b = *_baked;
    const float k = size / BakedSize;
    float width = 0.0f;
    std::optional<uint32_t> previous;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = NextCodePoint(line, i);
        // Kerning belongs to a pair, so the first character gets none; it is in font units and
        // needs both scales, while xadvance is in baked pixels and needs k alone.
        if (previous)
            width += static_cast<float>(
                         stbtt_GetCodepointKernAdvance(&b.info, static_cast<int>(*previous), static_cast<int>(cp))) *
                     b.scale * k;
        width += b.chars[GlyphIndex(cp)].xadvance * k;
        previous = cp;
    }
    return width;
}

void Font::LayoutLine(std::string_view line, float size, Vector2 origin, std::vector<GlyphQuad>& out) const {
    const Baked& b = *_baked;
    const float k = size / BakedSize;
    const float w = static_cast<float>(b.atlasWidth);
    const float h = static_cast<float>(b.atlasHeight);
    float pen = origin.x;
    std::optional<uint32_t> previous;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = NextCodePoint(line, i);
        if (previous)
            pen += static_cast<float>(
                       stbtt_GetCodepointKernAdvance(&b.info, static_cast<int>(*previous), static_cast<int>(cp))) *
                   b.scale * k;
        previous = cp;
        const stbtt_bakedchar& c = b.chars[GlyphIndex(cp)];
        const float gw = static_cast<float>(c.x1 - c.x0);
        const float gh = static_cast<float>(c.y1 - c.y0);
        // A character without ink, such as a space, adds no quad but still moves the pen below.
        if (gw > 0.0f && gh > 0.0f) {
            // Baked offsets point down from the baseline; the screen's y points up.
            GlyphQuad q;
            // The rectangle starts at its lower edge: a glyph 36 rows high with yoff -26 reaches
            // 10 baked pixels below the baseline, so its y is origin.y - 10 * k.
            q.rect = Rect(pen + c.xoff * k, origin.y - (c.yoff + gh) * k, gw * k, gh * k);
            // Atlas rows were flipped in Read(), so v is measured from the other end: y1 = 128 in
            // a 512 high atlas gives a lower edge of 0.75.
            q.uv = Rect(static_cast<float>(c.x0) / w, 1.0f - static_cast<float>(c.y1) / h, gw / w, gh / h);
            out.push_back(q);
        }
        pen += c.xadvance * k;
    }
}

} // namespace eng
