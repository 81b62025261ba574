#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace eng {

/// Checks a font file before the font library (stb_truetype) reads it. The library trusts every offset and count
/// in the file, so a truncated or damaged file would make it read outside the data; this walks every structure the
/// library walks and refuses the file when any of it lies outside.
class FontFile {
public:
    /// The largest font file read (a full CJK font is about 20 MiB).
    static constexpr size_t MaxBytes = size_t{64} << 20;
    /// The deepest a composite glyph may nest glyphs that are themselves composite (real fonts use two or three).
    static constexpr int MaxCompositeDepth = 8;

    /// Why `data` cannot be handed to the font library, or an empty text when it can. Only TrueType outlines are
    /// accepted (a collection's first font included); CFF outlines are refused, as the library reads them
    /// without bounds.
    static std::string Check(std::span<const unsigned char> data);
};

} // namespace eng
