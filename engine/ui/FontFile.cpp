/*
 * Walks a font file the way stb_truetype will and reports the first thing that would lead the
 * library outside the data, or an empty string when nothing was found. Checker reads the table
 * directory first, then the headers, whose glyph count and index format the glyph check depends
 * on, then the character map, kerning and pair positioning. Its reads go through Reader, which
 * answers 0 outside the data, so a step may read a field first and test the range afterwards.
 * FontFile::Check() hands the bytes to the library only after Checker is done, for a last look at
 * the mapped characters.
 */
#include "ui/FontFile.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include <stb/stb_truetype.h>

#include "core/Log.h"

namespace eng {

namespace {

using Span = std::span<const unsigned char>;

// Big-endian reads that never leave the data (outside, they read 0); Has() says whether a range is inside.
class Reader {
public:
    explicit Reader(Span data) : _data(data) {}
    uint64_t Size() const { return _data.size(); }
    // Subtracting after the first comparison avoids the overflow that offset + count could have
    // with large values.
    bool Has(uint64_t offset, uint64_t count) const { return offset <= _data.size() && count <= _data.size() - offset; }
    uint8_t U8(uint64_t at) const { return Has(at, 1) ? _data[at] : 0; }
    uint16_t U16(uint64_t at) const { return Has(at, 2) ? static_cast<uint16_t>(_data[at] << 8 | _data[at + 1]) : 0; }
    int16_t S16(uint64_t at) const { return static_cast<int16_t>(U16(at)); }
    // Built from two halves that are tested separately, so a value cut by the end of the data
    // keeps its upper half and reads 0 for the rest.
    uint32_t U32(uint64_t at) const { return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2); }

private:
    Span _data;
};

// A table's name as the file spells it: four bytes, big-endian.
constexpr uint32_t Tag(const char* name) {
    // The step through uint8_t keeps a char above 127 from being sign-extended over the other
    // bytes. The name must have at least four characters; "head" gives 0x68656164.
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

std::string TagName(uint32_t tag) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((tag >> shift) & 0xFF);
        // The tag comes from the file and ends up in a message, so bytes that are not printable
        // ASCII become '?'.
        name += c >= 32 && c < 127 ? c : '?';
    }
    return name;
}

// A byte range counted from the start of the file; used for tables and for single glyphs alike.
struct Table {
    uint64_t offset = 0;
    uint64_t length = 0;
};

// Holds what the steps learn about one font, and is meant for a single Run(): the tables collected
// by ReadDirectory() are not cleared for a second one.
class Checker {
public:
    explicit Checker(Span data) : _r(data) {}

    std::string Run() {
        if (_r.Size() < 12) return "the file is too short to be a font";
        if (_r.Size() > FontFile::MaxBytes) return Format("the file is larger than {0} MiB", FontFile::MaxBytes >> 20);
        if (auto why = ReadDirectory(); !why.empty()) return why;
        // Get() uses at(), which throws for a missing table, so the tables that the later steps
        // fetch with it are required here. Kerning and positioning are optional and looked up with
        // find().
        for (const char* name : {"cmap", "head", "hhea", "hmtx", "maxp"})
            if (!_tables.count(Tag(name))) return Format("it has no '{0}' table", name);
        if (!_tables.count(Tag("glyf")) || !_tables.count(Tag("loca"))) {
            if (_tables.count(Tag("CFF "))) return "its outlines are CFF, which is not supported";
            return "it has no 'glyf' and 'loca' tables";
        }
        // The order matters: CheckHeaders() sets _glyphs and _longLoca, which CheckGlyphs() uses
        // to size its arrays and read the index.
        for (auto step : {&Checker::CheckHeaders, &Checker::CheckGlyphs, &Checker::CheckCharacterMap,
                          &Checker::CheckKerning, &Checker::CheckPositioning})
            if (auto why = (this->*step)(); !why.empty()) return why;
        return {};
    }

private:
    const Table& Get(uint32_t tag) const { return _tables.at(tag); }

    std::string ReadDirectory() {
        uint64_t start = 0;
        if (_r.U32(0) == Tag("ttcf")) {
            // The library reads the collection's first font.
            uint32_t version = _r.U32(4);
            if ((version != 0x00010000 && version != 0x00020000) || _r.U32(8) == 0)
                return "it is a damaged font collection";
            // The directory starts here, but the offsets in its records still count from the start
            // of the file.
            start = _r.U32(12);
        }
        uint32_t version = _r.U32(start);
        if (version == Tag("OTTO")) return "its outlines are CFF, which is not supported";
        if (version != 0x00010000 && version != Tag("true") && version != Tag("1\0\0\0") && version != Tag("typ1"))
            return "it is not a TrueType font";
        const uint16_t count = _r.U16(start + 4);
        if (count == 0) return "it has no tables";
        // The directory has a 12-byte head and 16 bytes per table, so 10 tables need 172 bytes
        // from start.
        if (!_r.Has(start + 12, uint64_t{16} * count)) return "it is truncated: its table directory runs past the end";
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t record = start + 12 + uint64_t{16} * i;
            const uint32_t tag = _r.U32(record);
            // A record holds the tag, a checksum that is not looked at, the offset and the length,
            // four bytes each.
            Table table{_r.U32(record + 8), _r.U32(record + 12)};
            if (!_r.Has(table.offset, table.length))
                return Format("it is truncated or damaged: its '{0}' table runs past the end of the file",
                              TagName(tag));
            // The library takes the first table of a name, as does this.
            _tables.emplace(tag, table);
        }
        return {};
    }

    std::string CheckHeaders() {
        const Table& head = Get(Tag("head"));
        const Table& maxp = Get(Tag("maxp"));
        const Table& hhea = Get(Tag("hhea"));
        const Table& hmtx = Get(Tag("hmtx"));
        // These lengths cover the fields read below, such as the two bytes at 50 in head and at 34
        // in hhea.
        if (head.length < 54 || maxp.length < 6 || hhea.length < 36) return "its header tables are too short";
        _longLoca = _r.U16(head.offset + 50);
        if (_longLoca > 1) return "its glyph index format is unknown";
        _glyphs = _r.U16(maxp.offset + 4);
        if (_glyphs == 0) return "it has no glyphs";
        const int ascent = _r.S16(hhea.offset + 4);
        const int descent = _r.S16(hhea.offset + 6);
        // The library divides the wanted pixel height by this difference to get the scale, so zero
        // or less would give no usable size.
        if (ascent - descent <= 0) return "its line height is not positive";
        const uint32_t longMetrics = _r.U16(hhea.offset + 34);
        if (longMetrics == 0) return "it has no glyph widths";
        // Glyphs past the long entries store two bytes instead of four: 300 glyphs with 250 long
        // entries need 1000 + 100 bytes.
        const uint64_t shortMetrics = _glyphs > longMetrics ? _glyphs - longMetrics : 0;
        if (hmtx.length < uint64_t{4} * longMetrics + 2 * shortMetrics) return "its glyph widths are truncated";
        return {};
    }

    // Every glyph's outline as the library walks it: simple glyphs' points, composite glyphs' parts.
    std::string CheckGlyphs() {
        const Table& loca = Get(Tag("loca"));
        const Table& glyf = Get(Tag("glyf"));
        // The index has one entry more than there are glyphs, because a glyph ends where the next
        // one begins.
        if (loca.length < (uint64_t{_glyphs} + 1) * (_longLoca ? 4 : 2)) return "its glyph index is truncated";
        _ranges.resize(_glyphs);
        for (uint32_t g = 0; g < _glyphs; ++g) {
            auto at = [&](uint32_t i) -> uint64_t {
                // The short format stores half the offset, so an entry of 50 means byte 100.
                return _longLoca ? _r.U32(loca.offset + uint64_t{4} * i) : uint64_t{_r.U16(loca.offset + 2 * i)} * 2;
            };
            uint64_t begin = at(g), end = at(g + 1);
            if (begin > end || end > glyf.length) return Format("glyph {0} lies outside the glyph table", g);
            _ranges[g] = {glyf.offset + begin, end - begin};
        }
        // Glyph checks recurse into parts with any index, so the whole array has to be marked
        // unchecked, and _ranges filled, before the first one.
        _depth.assign(_glyphs, -1);
        for (uint32_t g = 0; g < _glyphs; ++g)
            if (auto why = CheckGlyph(g, 0); !why.empty()) return why;
        return {};
    }

    std::string CheckGlyph(uint32_t g, int depth) {
        // depth counts the levels above this glyph and _depth[g] those below it. A glyph already
        // checked is not walked again, but the sum still has to fit: two levels below, met at
        // depth 3, count as 5.
        if (_depth[g] >= 0) return depth + _depth[g] > FontFile::MaxCompositeDepth ? Nested(g) : std::string();
        // A glyph still being walked has _depth -1, so a cycle keeps descending until it is
        // stopped here.
        if (depth > FontFile::MaxCompositeDepth) return Nested(g);
        const Table range = _ranges[g];
        // An empty range is valid and means a glyph without an outline, such as a space.
        if (range.length == 0) {
            _depth[g] = 0;
            return {};
        }
        const uint64_t at = range.offset, end = range.offset + range.length;
        // The fixed head is 10 bytes: the contour count and the four sides of the bounding box.
        if (range.length < 10) return Format("glyph {0} is truncated", g);
        if (_r.S16(at + 2) > _r.S16(at + 6) || _r.S16(at + 4) > _r.S16(at + 8))
            return Format("glyph {0} has an inverted bounding box", g);
        const int contours = _r.S16(at);
        // A negative contour count marks a composite glyph, which is read as a list of parts
        // below.
        if (contours >= 0) {
            _depth[g] = 0;
            return contours == 0 ? std::string() : CheckSimple(g, at, end, contours);
        }
        int deepest = 0;
        uint64_t p = at + 10;
        for (bool more = true; more;) {
            // p moves on only after the room left was tested, so end - p cannot wrap around.
            if (end - p < 4) return Format("glyph {0} is truncated", g);
            const uint16_t flags = _r.U16(p);
            const int part = _r.S16(p + 2);
            p += 4;
            // Parts placed by matching points are not drawn by the library, which then misreads what follows.
            if (!(flags & 0x2)) return Format("glyph {0} places a part by matching points, which is not supported", g);
            // The flags decide how long a part's record is: offsets as bytes or 16-bit values,
            // then a scale of one, two or four numbers. Flags 0x2B, for instance, mean 4 + 2 bytes
            // and another part to follow.
            uint64_t size = (flags & 0x1) ? 4 : 2;
            size += (flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (end - p < size) return Format("glyph {0} is truncated", g);
            p += size;
            // The index is read as signed, so one above 32767 comes out negative and is refused as
            // well.
            if (part < 0 || static_cast<uint32_t>(part) >= _glyphs)
                return Format("glyph {0} is made of a glyph the font does not have", g);
            if (auto why = CheckGlyph(static_cast<uint32_t>(part), depth + 1); !why.empty()) return why;
            // The part's depth is known by now, since its check has just succeeded; this glyph
            // lies one level above its deepest part.
            deepest = std::max(deepest, _depth[static_cast<uint32_t>(part)] + 1);
            more = flags & 0x20;
        }
        _depth[g] = deepest;
        return {};
    }

    std::string Nested(uint32_t g) const {
        return Format("glyph {0} nests its parts deeper than {1} levels (or in a cycle)", g,
                      FontFile::MaxCompositeDepth);
    }

    std::string CheckSimple(uint32_t g, uint64_t at, uint64_t end, int contours) {
        const uint64_t ends = at + 10;
        // Room for the last point number of each contour and for the length of the instructions
        // that follow.
        if (end - ends < uint64_t{2} * static_cast<uint64_t>(contours) + 2) return Format("glyph {0} is truncated", g);
        int previous = -1;
        for (int c = 0; c < contours; ++c) {
            const int last = _r.U16(ends + 2 * static_cast<uint64_t>(c));
            // Last point numbers must rise, as the final one gives the point count: 3 and 7 mean
            // two contours of four points, 8 in total.
            if (last <= previous) return Format("glyph {0} has contours out of order", g);
            previous = last;
        }
        const uint64_t points = static_cast<uint64_t>(previous) + 1;
        uint64_t p = ends + 2 * static_cast<uint64_t>(contours);
        // Steps over the instructions, whose length comes first, to the point flags.
        p += 2 + _r.U16(p);
        if (p > end) return Format("glyph {0} is truncated", g);
        uint64_t coordinateBytes = 0;
        for (uint64_t i = 0; i < points;) {
            if (p >= end) return Format("glyph {0} is truncated", g);
            const uint8_t flags = _r.U8(p++);
            uint64_t repeat = 1;
            if (flags & 0x8) {
                if (p >= end) return Format("glyph {0} is truncated", g);
                repeat += _r.U8(p++);
            }
            // A repeat count may run past the last point; the surplus is cut so that it does not
            // ask for coordinate bytes nobody reads.
            repeat = std::min(repeat, points - i);
            // A coordinate takes one byte when short, none when it repeats the previous value,
            // otherwise two. Flags 0x0A with a repeat byte of 3 cover four points of 1 + 2 bytes,
            // 12 in all.
            const uint64_t x = (flags & 0x2) ? 1 : (flags & 0x10) ? 0 : 2;
            const uint64_t y = (flags & 0x4) ? 1 : (flags & 0x20) ? 0 : 2;
            coordinateBytes += (x + y) * repeat;
            i += repeat;
        }
        // The coordinates follow the flags, the x values before the y values, so one comparison
        // with their sum covers both.
        if (end - p < coordinateBytes) return Format("glyph {0} is truncated", g);
        return {};
    }

    // The Unicode character map the library picks (the last one it understands), as far as its lookups reach.
    std::string CheckCharacterMap() {
        const Table& cmap = Get(Tag("cmap"));
        if (cmap.length < 4) return "its character map is truncated";
        const uint16_t count = _r.U16(cmap.offset + 2);
        if (!_r.Has(cmap.offset + 4, uint64_t{8} * count)) return "its character map is truncated";
        uint64_t map = 0;
        for (uint16_t i = 0; i < count; ++i) {
            const uint64_t record = cmap.offset + 4 + uint64_t{8} * i;
            const uint16_t platform = _r.U16(record), encoding = _r.U16(record + 2);
            // There is no break after a match, so a later record replaces an earlier one.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                map = cmap.offset + _r.U32(record + 4);
        }
        if (map == 0) return "it has no Unicode character map";
        const char* truncated = "its character map is truncated";
        switch (_r.U16(map)) {
        case 0:
            return _r.Has(map, _r.U16(map + 2)) ? std::string() : truncated;
        case 6:
            return _r.Has(map + 10, uint64_t{2} * _r.U16(map + 8)) ? std::string() : truncated;
        case 12:
        case 13:
            // The group count has 32 bits; the 64-bit product keeps a huge count from wrapping to
            // a small size.
            return _r.Has(map + 16, uint64_t{12} * _r.U32(map + 12)) ? std::string() : truncated;
        case 4:
            break;
        default:
            return "its character map is of a format that is not supported";
        }
        // The field holds twice the segment count. Four arrays of two bytes per segment follow,
        // which with 16 fixed bytes gives the size tested next.
        const uint64_t segments = _r.U16(map + 6) / 2;
        if (!_r.Has(map, 16 + 8 * segments)) return truncated;
        // The library's binary search trusts these three; they must stay within the segments.
        const uint64_t searchRange = _r.U16(map + 8) / 2, rangeShift = _r.U16(map + 12) / 2;
        // A well-formed map of 39 segments has halved values of 32 and 7, which add up to exactly
        // 39.
        if (searchRange + rangeShift > segments || _r.U16(map + 10) > 16) return "its character map is damaged";
        const uint64_t ranges = map + 16 + 6 * segments;
        for (uint64_t s = 0; s < segments; ++s) {
            const uint64_t last = _r.U16(map + 14 + 2 * s), first = _r.U16(map + 16 + 2 * segments + 2 * s);
            const uint64_t offset = _r.U16(ranges + 2 * s);
            // A nonzero offset counts from its own place in the array, not from the start of the
            // map. A segment from 65 to 90 then needs 26 entries, or 52 bytes, there.
            if (offset != 0 && first <= last && !_r.Has(ranges + 2 * s + offset, 2 * (last - first + 1)))
                return truncated;
        }
        return {};
    }

    std::string CheckKerning() {
        auto it = _tables.find(Tag("kern"));
        if (it == _tables.end()) return {};
        const uint64_t at = it->second.offset;
        // A table too short to hold a count, or with a count of zero, is no error: the font merely
        // has no kerning here.
        if (it->second.length < 4 || _r.U16(at + 2) == 0) return {};
        if (!_r.Has(at, 18)) return "its kerning table is truncated";
        // Pairs take 6 bytes each after 18 bytes of headers, and are required only for the kind of
        // table the library searches.
        if (_r.U16(at + 8) == 1 && !_r.Has(at + 18, uint64_t{6} * _r.U16(at + 10)))
            return "its kerning table is truncated";
        return {};
    }

    // Pair adjustments (lookup type 2), the only part of glyph positioning the library reads.
    std::string CheckPositioning() {
        auto it = _tables.find(Tag("GPOS"));
        if (it == _tables.end()) return {};
        const uint64_t gpos = it->second.offset;
        const char* damaged = "its glyph positioning table is damaged";
        if (!_r.Has(gpos, 10)) return damaged;
        if (_r.U16(gpos) != 1 || _r.U16(gpos + 2) != 0) return {};
        // Offsets here count from the structure that holds them: a list at 500 with a lookup
        // offset of 40 and a subtable offset of 8 leads to 540 and then 548.
        const uint64_t list = gpos + _r.U16(gpos + 8);
        const uint16_t lookups = _r.U16(list);
        if (!_r.Has(list, 2 + uint64_t{2} * lookups)) return damaged;
        for (uint16_t i = 0; i < lookups; ++i) {
            const uint64_t lookup = list + _r.U16(list + 2 + 2 * i);
            if (!_r.Has(lookup, 6)) return damaged;
            if (_r.U16(lookup) != 2) continue;
            const uint16_t subtables = _r.U16(lookup + 4);
            if (!_r.Has(lookup + 6, uint64_t{2} * subtables)) return damaged;
            for (uint16_t s = 0; s < subtables; ++s) {
                const uint64_t table = lookup + _r.U16(lookup + 6 + 2 * s);
                if (!CheckPairTable(table)) return damaged;
            }
        }
        return {};
    }

    bool CheckPairTable(uint64_t table) const {
        if (!_r.Has(table, 8)) return false;
        uint64_t coverageEnd = 0; // one past the highest coverage index
        // Comes before the value formats are looked at, because the library searches the coverage
        // first whatever the rest of the table says.
        if (!CheckCoverage(table + _r.U16(table + 2), coverageEnd)) return false;
        const uint16_t format = _r.U16(table);
        if (_r.U16(table + 4) != 4 || _r.U16(table + 6) != 0) return true; // value formats the library skips
        if (format == 1) {
            if (!_r.Has(table, 10)) return false;
            const uint16_t sets = _r.U16(table + 8);
            // The library reads the set's offset before it compares the index with the count.
            if (coverageEnd > sets || !_r.Has(table + 10, uint64_t{2} * sets)) return false;
            for (uint16_t i = 0; i < sets; ++i) {
                const uint64_t set = table + _r.U16(table + 10 + 2 * i);
                // A set is a count followed by 4-byte records, the second glyph and its one
                // adjustment.
                if (!_r.Has(set, 2) || !_r.Has(set + 2, uint64_t{4} * _r.U16(set))) return false;
            }
            return true;
        }
        if (format == 2) {
            if (!_r.Has(table, 16)) return false;
            if (!CheckClasses(table + _r.U16(table + 8)) || !CheckClasses(table + _r.U16(table + 10))) return false;
            // The adjustments form a grid of first classes by second classes, two bytes per cell:
            // 10 by 12 classes need 240 bytes.
            return _r.Has(table + 16, uint64_t{2} * _r.U16(table + 12) * _r.U16(table + 14));
        }
        return true;
    }

    bool CheckCoverage(uint64_t at, uint64_t& indexEnd) const {
        if (!_r.Has(at, 4)) return false;
        const uint16_t count = _r.U16(at + 2);
        switch (_r.U16(at)) {
        case 1:
            // In a plain glyph list the coverage index is the position, so the end equals the
            // count.
            indexEnd = count;
            return _r.Has(at + 4, uint64_t{2} * count);
        case 2:
            if (!_r.Has(at + 4, uint64_t{6} * count)) return false;
            for (uint16_t i = 0; i < count; ++i) {
                const uint64_t range = at + 4 + uint64_t{6} * i;
                const uint64_t first = _r.U16(range), last = _r.U16(range + 2), index = _r.U16(range + 4);
                // Glyphs 20 to 29 starting at index 5 reach index 14, so the end becomes 15. An
                // inverted range matches no glyph and is left out, which also keeps the
                // subtraction from wrapping.
                if (first <= last) indexEnd = std::max(indexEnd, index + last - first + 1);
            }
            return true;
        default:
            return true; // the library skips other formats
        }
    }

    bool CheckClasses(uint64_t at) const {
        if (!_r.Has(at, 4)) return false;
        // Format 1 lists a class for each glyph of one run, with its count at 4; format 2 lists
        // 6-byte glyph ranges, with its count at 2.
        switch (_r.U16(at)) {
        case 1:
            return _r.Has(at, 6) && _r.Has(at + 6, uint64_t{2} * _r.U16(at + 4));
        case 2:
            return _r.Has(at + 4, uint64_t{6} * _r.U16(at + 2));
        default:
            return true;
        }
    }

    Reader _r;
    std::map<uint32_t, Table> _tables;
    uint32_t _glyphs = 0;
    // 1 when the glyph index has four-byte offsets, 0 when it has two-byte halved ones.
    uint16_t _longLoca = 0;
    // Where each glyph's data lies, counted from the start of the file and not of the glyph table.
    std::vector<Table> _ranges;
    std::vector<int> _depth; // nesting depth of each checked glyph, -1 before it is checked
};

} // namespace

std::string FontFile::Check(std::span<const unsigned char> data) {
    Checker checker(data);
    std::string why = checker.Run();
    if (!why.empty()) return why;
    // The widths of mapped glyphs are read without a check against the glyph count.
    stbtt_fontinfo info{};
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return "it is not a TrueType font";
    // The same characters that Font bakes; if that range grows, this loop has to grow with it.
    for (int c = 32; c < 256; ++c)
        if (stbtt_FindGlyphIndex(&info, c) >= info.numGlyphs)
            return Format("it maps character {0} to a glyph it does not have", c);
    return {};
}

} // namespace eng
