/*
 * Checks how pictures move between float texels, 8-bit texels, PNG bytes and the asset store. One
 * group of tests writes texels and reads them back through a render target, through an encoded
 * file or by sampling. Another builds small PNG and BMP files byte by byte, writes them to a
 * temporary asset folder and expects Load to throw a LoadError that names the file and the reason.
 * PngHeader, Png and Chunk build on each other for this, so a case can stop the file at any point
 * or declare a false length.
 */
#include "render/Texture2D.h"

#include <fstream>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <string>

#include <gmock/gmock.h>

#include "core/Log.h"
#include "data/AssetStore.h"
#include "engine/render/RenderTestFixture.h"
#include "math/Color32.h"
#include "render/RenderTexture.h"
#include "support/TempAssets.h"

namespace eng {
namespace {

using testing::RenderTest;

class Texture2DTest : public RenderTest {};

// Reading a float picture back through a render target into an 8-bit picture clamps to 0..1 and rounds to the
// nearest 1/255 (an exact half goes to the even neighbour: 127.5 gives 128).
struct Conversion {
    float value;
    int expected;
};

TEST_F(Texture2DTest, FloatReadBackIntoEightBitsClampsAndRounds) {
    // Worked values: 0.25 * 255 = 63.75 rounds to 64, and 0.998 * 255 = 254.49 rounds to 254,
    // while 1.5 and 100 both stop at 255.
    const Conversion cases[] = {{1.5f, 255}, {-0.2f, 0},         {0.5f, 128},   {0.25f, 64},  {1.0f, 255},
                                {0.0f, 0},   {2.0f / 255.0f, 2}, {0.998f, 254}, {100.0f, 255}};
    const int n = static_cast<int>(std::size(cases));
    // The source is a float picture or, as the paint kit has it, a float render target.
    Texture2D picture(n, 1, TextureFormat::RGBAFloat);
    RenderTexture painted(n, 1, TextureFormat::RGBAFloat);
    for (int i = 0; i < n; ++i) {
        float v = cases[i].value;
        picture.SetPixel(i, 0, Color(v, v, v, v));
        // Both pictures are one row high, so the texel index is simply x.
        painted.Pixels()[i] = Color(v, v, v, v);
    }
    picture.Apply();
    // Texels written straight into Pixels() are followed by MarkModified, just as SetPixel is
    // followed by Apply, before the blit reads them.
    painted.MarkModified();
    EXPECT_FLOAT_EQ(picture.GetPixel(0, 0).r, 1.5f) << "a float picture keeps values above 1";
    EXPECT_FLOAT_EQ(picture.GetPixel(1, 0).r, -0.2f) << "a float picture keeps signed values";

    for (const Texture* source : {static_cast<const Texture*>(&picture), static_cast<const Texture*>(&painted)}) {
        RenderTexture target(n, 1, TextureFormat::RGBAFloat, 32);
        RenderTexture::Blit(*source, target);
        Texture2D readBack(n, 1, TextureFormat::RGBA8);
        // ReadPixels has no source argument and takes its texels from the active target, so the
        // target is made active first. It is reset afterwards because `target` is destroyed at the
        // end of each pass and must not stay active.
        RenderTexture::SetActive(&target);
        readBack.ReadPixels(Rect(0, 0, static_cast<float>(n), 1), 0, 0);
        readBack.Apply();
        RenderTexture::SetActive(nullptr);
        for (int i = 0; i < n; ++i) {
            // Four bytes per texel: texel i starts at i * 4, with red at offset 0 and alpha at
            // offset 3.
            const uint8_t* texel = readBack.Data8() + i * 4;
            EXPECT_EQ(texel[0], cases[i].expected) << "value " << cases[i].value;
            EXPECT_EQ(texel[3], cases[i].expected) << "alpha of value " << cases[i].value;
            EXPECT_FLOAT_EQ(readBack.GetPixel(i, 0).g, cases[i].expected / 255.0f);
        }
    }
}

TEST_F(Texture2DTest, PngRoundTripKeepsPixelOrderWithRowZeroAtTheBottom) {
    Texture2D picture(3, 2, TextureFormat::RGBA8);
    std::vector<Color> pixels;
    // Red is 10 * i and green 200 - i, so all six texels differ and a swapped row or column would
    // show. Index 3, the first texel of row 1, has red 30.
    for (int i = 0; i < 6; ++i)
        pixels.push_back(Color32(uint8_t(10 * i), uint8_t(200 - i), 7, 255).ToColor());
    picture.SetPixels(pixels);
    std::vector<uint8_t> png = picture.EncodeToPNG();
    ASSERT_FALSE(png.empty());

    // In the file the top row comes first: that is our row 1 (indices 3..5).
    int w = 0, h = 0, channels = 0;
    stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw[0], 30);
    // One row of three texels further on, the file's second row begins. That is our row 0, whose
    // first texel has red 0.
    EXPECT_EQ(raw[3 * 4], 0);
    // The decoder allocated this buffer, so it has to be released with the decoder's own function.
    stbi_image_free(raw);

    testing::TempAssets assets;
    std::ofstream(assets.Root() / "x.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Texture2D& loaded = AssetStore::Load<Texture2D>("x.png");
    ASSERT_EQ(loaded.Width(), 3);
    ASSERT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.GetPixels(), picture.GetPixels());
    EXPECT_EQ(&AssetStore::Load<Texture>("x.png"), &loaded) << "the same picture serves both handle types";
}

TEST_F(Texture2DTest, BadPicturesAreRefusedWithTheFileName) {
    testing::TempAssets assets;
    assets.Write("Textures/broken.png", "not a png at all");
    try {
        AssetStore::Load<Texture2D>("Textures/broken.png");
        FAIL() << "a broken picture loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Textures/broken.png"), std::string::npos) << e.what();
    }
}

// The first 26 bytes of a PNG file: signature, then the header chunk's length, name, size, depth and colour type.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The count of 8 is needed because the text starts with zero bytes; without it the string
    // would end at once. The length 0x0d says that 13 bytes of header data follow the name.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // PNG numbers are stored with the high byte first: 4097 becomes 00 00 10 01.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xFF);
    // 8 bits per channel and colour type 6, which is RGBA.
    bytes += "\x08\x06";
    return bytes;
}

// One chunk of a PNG file: declared length, type, data and a checksum (not checked by the decoder).
std::string Chunk(uint32_t declared, const std::string& type, const std::string& data) {
    // The length is written as declared and never compared with data.size(), so a case can claim
    // 0x7FFFFFF0 bytes and supply two.
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((declared >> shift) & 0xFF);
    return bytes + type + data + std::string(4, '\0');
}

// A PNG file's signature and whole header chunk.
std::string Png(uint32_t width, uint32_t height) {
    // Three header bytes (compression, filter, interlace) and four of checksum complete the 26
    // bytes to 33.
    return PngHeader(width, height) + std::string(3 + 4, '\0');
}

std::string Bmp1x1() {
    std::string out;
    // The writer may deliver the file in several pieces, so each one is appended to the string
    // passed as context.
    auto write = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    const unsigned char texel[4] = {255, 0, 0, 255};
    stbi_write_bmp_to_func(write, &out, 1, 1, 4, texel);
    return out;
}

TEST_F(Texture2DTest, PicturesAreRefusedByTheirHeaderBeforeDecoding) {
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        const char* message;
    };
    // The size cases sit on both sides of the limits: 4096 x 4096 passes the size check and fails
    // only for being cut short, while one more row is too much. 16384 x 16384 is refused for its
    // texel count, 16385 x 1 for its long side.
    const Case cases[] = {
        {"16384 x 16384 in 26 bytes", "huge.png", PngHeader(16384, 16384), "16384x16384 is above the limit"},
        {"one row past the texel limit", "tall.png", PngHeader(4096, 4097), "4096x4097 is above the limit"},
        {"one side past the limit", "wide.png", PngHeader(16385, 1), "16385x1 is above the limit"},
        {"header within the limit, cut short", "cut.png", PngHeader(4096, 4096), "is truncated"},
        {"chunk declaring 2 GiB in a small file", "chunk.png",
         Png(64, 64) + Chunk(0x7FFFFFF0, "IDAT", "xx") + Chunk(0, "IEND", ""), "is truncated"},
        {"damaged data", "damaged.png", Png(64, 64) + Chunk(5, "IDAT", "xxxxx") + Chunk(0, "IEND", ""),
         "could not be decoded"},
        {"cut after its 33-byte header", "head.png", Png(1, 1), "is truncated (it ends before its IEND chunk)"},
        {"1 x 1 without its end chunk", "noend.png", Png(1, 1) + Chunk(5, "IDAT", "xxxxx"),
         "is truncated (it ends before its IEND chunk)"},
        {"no image data", "nodata.png", Png(1, 1) + Chunk(0, "IEND", ""), "holds no image data"},
        {"BMP named .png", "red.png", Bmp1x1(), "not a PNG picture"},
        {"BMP named .bmp", "red.bmp", Bmp1x1(), "not a picture file (expected .png)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempAssets assets;
        std::ofstream(assets.Root() / c.file, std::ios::binary) << c.bytes;
        try {
            AssetStore::Load<Texture2D>(c.file);
            ADD_FAILURE() << "the picture loaded";
        } catch (const LoadError& e) {
            // The message has to start with the file's path, so that a failed load can be traced
            // to its asset.
            EXPECT_THAT(e.what(), ::testing::StartsWith(c.file + ": "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
            // Empty brackets would mean that a message left room for a reason and had none to
            // give.
            EXPECT_THAT(e.what(), ::testing::Not(::testing::HasSubstr("()")));
        }
    }
}

TEST_F(Texture2DTest, WrongLengthOfSetPixelsIsRefused) {
    LogCapture log;
    Texture2D picture(2, 2);
    picture.SetPixel(1, 1, Color::Red());
    // Three colours for four texels: the call is refused as a whole, so not even the first texel
    // turns white and the red one stays.
    picture.SetPixels(std::vector<Color>(3, Color::White()));
    EXPECT_EQ(picture.GetPixel(1, 1), Color::Red());
    EXPECT_EQ(picture.GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(log.Count(LogLevel::Warning, "SetPixels"), 1);
}

TEST_F(Texture2DTest, ApplyBumpsTheVersion) {
    Texture2D a(1, 1);
    Texture2D b(1, 1);
    uint64_t before = a.Version();
    a.SetPixel(0, 0, Color::Red());
    a.Apply();
    EXPECT_GT(a.Version(), before);
    EXPECT_NE(a.Version(), b.Version()) << "versions never repeat across textures";
}

TEST_F(Texture2DTest, SamplingIsBilinearBetweenTexelCentres) {
    // With two texels the centres lie at u = 0.25 and 0.75. At 0.5 the result is the mean of both,
    // for green (0 - 2) / 2 = -1; the float format is what lets -2 and 4 be stored.
    Texture2D picture(2, 1, TextureFormat::RGBAFloat);
    picture.SetPixel(0, 0, Color(0, 0, 0, 1));
    picture.SetPixel(1, 0, Color(1, -2, 4, 1));
    EXPECT_EQ(picture.Sample(Vector2(0.25f, 0.5f)), Color(0, 0, 0, 1));
    EXPECT_EQ(picture.Sample(Vector2(0.5f, 0.5f)), Color(0.5f, -1, 2, 1));
    EXPECT_EQ(picture.Sample(Vector2(2.0f, 0.5f)), Color(1, -2, 4, 1)) << "clamped outside 0..1";
    picture.SetFilter(FilterMode::Point);
    // With the point filter u = 0.45 falls in the first texel (0.45 * 2 = 0.9) and takes its
    // colour unmixed; the bilinear filter would already mix in 0.4 of the second.
    EXPECT_EQ(picture.Sample(Vector2(0.45f, 0.5f)), Color(0, 0, 0, 1));
}

} // namespace
} // namespace eng
