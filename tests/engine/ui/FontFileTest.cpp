/*
 * Checks that damaged or wrong font files are refused with a clear reason before they are used.
 * The built-in font is read once for the whole suite into `good`; each test copies it, cuts or
 * alters the copy, and passes it to FontFile::Check as bytes or to Font::Load as a file in a
 * temporary folder. Check answers with an empty string for a sound font and with the reason
 * otherwise, while Load gives null and logs one warning.
 */
#include "ui/FontFile.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Log.h"
#include "ui/Font.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

class FontFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(Font::BuiltInPath, std::ios::binary);
        // Stream buffer iterators read raw bytes and skip no whitespace. If the file cannot be
        // opened the result is empty, which SetUp reports before each test.
        good = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void SetUp() override {
        ASSERT_FALSE(good.empty()) << "DejaVu Sans is expected at " << Font::BuiltInPath;
        _folder = eng::testing::MakeTempFolder("vanto-fonts");
    }
    void TearDown() override { fs::remove_all(_folder); }

    fs::path Write(const std::string& name, const Bytes& bytes) const {
        fs::path file = _folder / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // Font files store numbers with the high byte first: the bytes 01 02 read as 0x0102 = 258. The
    // caller must keep the offset within the bytes, as nothing is checked here.
    static uint32_t U32(const Bytes& b, size_t at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
    }
    static uint16_t U16(const Bytes& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
    static void Put16(Bytes& b, size_t at, uint16_t v) {
        b[at] = uint8_t(v >> 8);
        b[at + 1] = uint8_t(v);
    }
    /// The directory record of table `tag` in a single font.
    static size_t Record(const Bytes& b, const char* tag) {
        // The number of tables is at byte 4 and the records start at byte 12, each 16 bytes long:
        // tag, checksum, offset, length. Callers therefore add 8 to a record for the table's
        // offset and 12 for its length.
        for (size_t i = 0, n = U16(b, 4); i < n; ++i)
            if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(12 + 16 * i))) return 12 + 16 * i;
        ADD_FAILURE() << "no table " << tag;
        return 0;
    }

    // Shared by all tests of the suite, so it must not be changed; damage goes into a copy.
    static inline Bytes good;
    fs::path _folder;
};

TEST_F(FontFileTest, TheBuiltInFontPasses) {
    EXPECT_EQ(FontFile::Check(good), "");
}

TEST_F(FontFileTest, TruncatedFontIsRefusedWithOneWarning) {
    // 11 bytes is one short of the 12-byte file header, 12 is the header with no table records,
    // and the last size lacks only the final 4096 bytes.
    for (size_t size : {size_t{11}, size_t{12}, size_t{200}, good.size() / 2, good.size() - 4096}) {
        SCOPED_TRACE(size);
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(FontFile::Check(cut), "");
        LogCapture log;
        EXPECT_EQ(Font::Load(Write("cut.ttf", cut)), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning, "cut.ttf could not be loaded"), 1);
        // The second count covers records of every level, so the refusal may log nothing besides
        // its one warning.
        EXPECT_EQ(log.Records().size(), 1u);
    }
}

TEST_F(FontFileTest, DamagedStructuresAreRefusedBeforeTheFontLibraryReadsThem) {
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
        const char* message;
    };
    const Case cases[] = {
        {"table longer than the file", [](Bytes& b) { b[Record(b, "glyf") + 12] = 0x7F; }, "'glyf' table runs past"},
        {"CFF outlines", [](Bytes& b) { std::copy_n("OTTO", 4, b.begin()); }, "CFF"},
        {"no character map", [](Bytes& b) { std::copy_n("xmap", 4, b.begin() + static_cast<long>(Record(b, "cmap"))); },
         "no 'cmap' table"},
        {"more glyphs than the file holds", [](Bytes& b) { Put16(b, U32(b, Record(b, "maxp") + 8) + 4, 0xFFFF); },
         "are truncated"},
        {"composite glyph made of itself",
         [](Bytes& b) {
             // The first composite glyph's first part becomes the glyph itself: the library would recurse for ever.
             const size_t loca = U32(b, Record(b, "loca") + 8), glyf = U32(b, Record(b, "glyf") + 8);
             // The field at byte 50 of the head table gives the width of the glyph offsets: 1
             // means 32 bits, otherwise 16 bits holding half the offset. A short entry of 100 thus
             // stands for byte 200.
             const bool longLoca = U16(b, U32(b, Record(b, "head") + 8) + 50) == 1;
             // The search ends at the first composite glyph, so the font has to contain one.
             for (uint16_t g = 0;; ++g) {
                 size_t at = glyf + (longLoca ? U32(b, loca + 4 * g) : size_t{U16(b, loca + 2 * g)} * 2);
                 // A negative contour count marks a composite glyph. After the 10-byte glyph
                 // header come 2 bytes of flags and then the part's glyph number, hence byte 12.
                 if (static_cast<int16_t>(U16(b, at)) < 0) {
                     Put16(b, at + 12, g);
                     return;
                 }
             }
         },
         "or in a cycle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = good;
        c.damage(damaged);
        EXPECT_THAT(FontFile::Check(damaged), ::testing::HasSubstr(c.message));
    }
}

TEST_F(FontFileTest, FolderOrNonFontGivenAsTheFontIsNamedAsSuch) {
    // The folder carries a font's extension, so the name alone cannot tell the two apart.
    fs::create_directories(_folder / "Fonts.ttf");
    LogCapture log;
    EXPECT_EQ(Font::Load(_folder / "Fonts.ttf"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "it is a folder, not a font file"), 1);
    EXPECT_EQ(Font::Load(Write("notes.ttf", Bytes(4000, 'x'))), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "it is not a TrueType font"), 1);
}

} // namespace
} // namespace eng
