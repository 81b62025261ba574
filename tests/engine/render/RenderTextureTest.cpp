/*
 * Checks render targets: copying into and out of them, rounding to 8 bits, tracking of changes,
 * and the lifetime of active and temporary targets. Code that writes through Pixels() has to call
 * MarkModified afterwards, which quantises 8-bit targets and moves the version on. ReadPixels
 * takes its source from the one active target, a state shared by everything here, so SetActive
 * comes first. Versions tie the tracking together: a copy remembers the version it matched and
 * asks what has changed since.
 */
#include "render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "engine/render/RenderTestFixture.h"
#include "math/Color32.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

class RenderTextureTest : public testing::RenderTest {};

// Each texel holds its own coordinates, so a misplaced copy shows.
std::unique_ptr<Texture2D> Numbered(int w, int h) {
    // A float format keeps coordinates above 1, which an 8-bit one would clamp.
    auto picture = std::make_unique<Texture2D>(w, h, TextureFormat::RGBAFloat);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture->SetPixel(x, y, Color(static_cast<float>(x), static_cast<float>(y), 0, 1));
    return picture;
}

TEST_F(RenderTextureTest, BlitThenReadPixelsCopiesARectangleToAnOffset) {
    auto source = Numbered(4, 3);
    RenderTexture target(4, 3);
    RenderTexture::Blit(*source, target);
    EXPECT_EQ(target.GetPixels(), source->GetPixels());

    RenderTexture::SetActive(&target);
    Texture2D picture(3, 3, TextureFormat::RGBAFloat);
    // Texel (1, 1) of the target lands at (1, 0) and (2, 2) at (2, 1): the rectangle gives the
    // source corner, the last two numbers the corner in the picture.
    picture.ReadPixels(Rect(1, 1, 2, 2), 1, 0);
    EXPECT_EQ(picture.GetPixel(1, 0), Color(1, 1, 0, 1));
    EXPECT_EQ(picture.GetPixel(2, 1), Color(2, 2, 0, 1));
    EXPECT_EQ(picture.GetPixel(0, 0), Color::Clear()) << "texels outside the copied rectangle stay";
    EXPECT_EQ(picture.GetPixel(1, 2), Color::Clear());

    // A rectangle reaching outside the target is clipped, and texels that would land outside the picture are
    // skipped: target (0, 0) lands at (1, 1).
    picture.ReadPixels(Rect(-1, -1, 50, 50), 0, 0);
    EXPECT_EQ(picture.GetPixel(1, 1), Color(0, 0, 0, 1));
    EXPECT_EQ(picture.GetPixel(2, 2), Color(1, 1, 0, 1));
    // This texel would have come from (-1, -1), outside the target, so it keeps the clear colour
    // it had.
    EXPECT_EQ(picture.GetPixel(0, 0), Color::Clear());
}

TEST_F(RenderTextureTest, BlitScalesWhenSizesDiffer) {
    auto source = Numbered(2, 2);
    // Point filtering blends nothing, so each source texel fills a block of 2 x 2 and target (2,
    // 3) shows source (1, 1) exactly.
    source->SetFilter(FilterMode::Point);
    RenderTexture target(4, 4);
    RenderTexture::Blit(*source, target);
    EXPECT_EQ(target.GetPixel(0, 0), Color(0, 0, 0, 1));
    EXPECT_EQ(target.GetPixel(1, 1), Color(0, 0, 0, 1));
    EXPECT_EQ(target.GetPixel(2, 3), Color(1, 1, 0, 1));
}

TEST_F(RenderTextureTest, EightBitTargetKeepsEightBitPrecision) {
    RenderTexture target(1, 1, TextureFormat::RGBA8);
    target.Pixels()[0] = Color(1.5f, -0.2f, 0.5f, 0.2f);
    // The raw floats are rounded here: 1.5 and -0.2 clamp to 1 and 0, 0.5 * 255 = 127.5 rounds up
    // to 128, and 0.2 gives 51.
    target.MarkModified();
    EXPECT_EQ(target.GetPixel(0, 0), Color(1.0f, 0.0f, 128 / 255.0f, 51 / 255.0f));
}

TEST_F(RenderTextureTest, EightBitReadBackAndMarkModifiedEqualTexelByTexelConversion) {
    // Odd sizes and offsets, so whole runs, their scalar tails and clipped edges all take part.
    RenderTexture target(37, 11, TextureFormat::RGBAFloat, 0);
    Color* texels = target.Pixels();
    for (int i = 0; i < 37 * 11; ++i) {
        // Runs from -0.3 to 1.73, so values below 0 and above 1 are clamped in the comparison as
        // well as those between.
        const float v = static_cast<float>(i) / 200.0f - 0.3f;
        texels[i] = Color(v, 1.0f - v, v * 0.5f + 0.0019f, std::fmod(v * 7.0f, 1.3f));
    }
    target.MarkModified();
    RenderTexture::SetActive(&target);
    Texture2D picture(30, 9, TextureFormat::RGBA8);
    picture.ReadPixels(Rect(3, -1, 40, 12), -2, 1);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 30; ++x) {
            // Undoes the offsets of the call above: picture x = 0 shows target x = 0 + 2 + 3 = 5,
            // and picture y = 2 shows target y = 0. Rows 0 and 1 fall outside the target and must
            // stay zero.
            const int sx = x + 2 + 3, sy = y - 1 - 1;
            const bool inside = sx < 37 && sy >= 0 && sy < 11;
            const Color32 expected = inside ? Color32::FromColor(target.GetPixel(sx, sy)) : Color32(0, 0, 0, 0);
            EXPECT_EQ(Color32::FromColor(picture.GetPixel(x, y)), expected) << x << ", " << y;
        }

    RenderTexture eight(37, 11, TextureFormat::RGBA8, 0);
    std::copy_n(texels, 37 * 11, eight.Pixels());
    eight.MarkModified();
    for (int i = 0; i < 37 * 11; ++i) {
        const Color expected = Color32::FromColor(texels[i]).ToColor();
        const Color got = eight.GetPixel(i % 37, i / 37);
        // Compares the channels exactly, with no tolerance, because the fast conversion has to
        // give the very floats of the single-texel one.
        EXPECT_TRUE(got.r == expected.r && got.g == expected.g && got.b == expected.b && got.a == expected.a) << i;
    }
}

TEST_F(RenderTextureTest, RowsMarkedModifiedAreRememberedAndQuantisedAsAWholeMark) {
    RenderTexture rows(8, 6, TextureFormat::RGBA8, 0), whole(8, 6, TextureFormat::RGBA8, 0);
    // Both targets are created before the version is read, which leaves the row mark as the only
    // call between the two readings.
    rows.Create();
    whole.Create();
    for (int i = 0; i < 8 * 6; ++i) {
        // Only indices 16 to 31 hold colour, which at a width of 8 are rows 2 and 3. Marking just
        // those rows must therefore equal marking the whole. 0.3337 * 255 is about 85.1, not a
        // whole step, so a row left unrounded would show.
        const Color c = i >= 16 && i < 32 ? Color(0.3337f, 0.5f, 0.1f * static_cast<float>(i % 9), 1) : Color::Clear();
        rows.Pixels()[i] = whole.Pixels()[i] = c;
    }
    const uint64_t before = rows.Version();
    rows.MarkModified(2, 2);
    whole.MarkModified();
    for (int i = 0; i < 8 * 6; ++i)
        EXPECT_EQ(rows.GetPixel(i % 8, i / 8), whole.GetPixel(i % 8, i / 8)) << i;
    // The record links two versions: whoever holds the content of "since" reaches "after" by
    // taking over these rows alone.
    EXPECT_EQ(rows.LastRowChange().since, before);
    EXPECT_EQ(rows.LastRowChange().after, rows.Version());
    EXPECT_EQ(rows.LastRowChange().first, 2);
    EXPECT_EQ(rows.LastRowChange().count, 2);
    rows.MarkModified(5, 10); // clipped to the last row
    EXPECT_EQ(rows.LastRowChange().count, 1);
    rows.Clear(Color::White()); // any other change leaves the record behind
    // A reader can trust the record only while its "after" equals the current version; here the
    // clear has moved the version on.
    EXPECT_NE(rows.LastRowChange().after, rows.Version());
}

// A copy learns which rectangles it lacks: those of every mark since it was brought up to date, clipped, as long
// as nothing else changed the target in between.
TEST_F(RenderTextureTest, RectangleMarksTellACopyWhatItLacksOverSeveralStrokes) {
    using Rect = RenderTexture::TexelRect;
    // Compares in order as well, so the list has to come oldest mark first.
    auto same = [](const std::vector<Rect>& a, const std::vector<Rect>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width || a[i].height != b[i].height)
                return false;
        return true;
    };
    RenderTexture target(16, 8, TextureFormat::RGBA8, 0);
    target.Create();
    const uint64_t start = target.Version();
    const Rect first[] = {{2, 1, 3, 2}};
    target.MarkModified(first);
    const uint64_t afterFirst = target.Version();
    const Rect second[] = {{14, 6, 5, 5}, {0, 0, 1, 1}}; // the first is clipped to the corner
    target.MarkModified(second);
    std::vector<Rect> lacks;
    ASSERT_TRUE(target.DirtySince(start, lacks));
    EXPECT_TRUE(same(lacks, {{2, 1, 3, 2}, {14, 6, 2, 2}, {0, 0, 1, 1}}));
    // The list passed in is replaced, not added to: it held three rectangles before this call and
    // holds two after it.
    ASSERT_TRUE(target.DirtySince(afterFirst, lacks));
    EXPECT_TRUE(same(lacks, {{14, 6, 2, 2}, {0, 0, 1, 1}}));
    // A copy that is up to date gets true with an empty list, which differs from false, where the
    // changes cannot be told and everything must be copied.
    ASSERT_TRUE(target.DirtySince(target.Version(), lacks));
    EXPECT_TRUE(lacks.empty());
    EXPECT_FALSE(target.DirtySince(start - 1, lacks)); // older than the marks
    target.MarkModified(3, 2);                         // rows are a rectangle as wide as the target
    ASSERT_TRUE(target.DirtySince(start, lacks));
    EXPECT_TRUE(same(lacks, {{2, 1, 3, 2}, {14, 6, 2, 2}, {0, 0, 1, 1}, {0, 3, 16, 2}}));
    target.Clear(Color::White()); // any other change: the copy needs everything
    EXPECT_FALSE(target.DirtySince(start, lacks));
    // The clear drops the earlier history, so versions that could be answered a moment ago no
    // longer can.
    EXPECT_FALSE(target.DirtySince(afterFirst, lacks));

    // Many strokes between uploads: the older ones fold into their box, the latest stay apart.
    const uint64_t cleared = target.Version();
    uint64_t beforeLast = 0;
    for (int k = 0; k < 40; ++k) {
        beforeLast = target.Version();
        // The strokes run along diagonals. Stroke 0 is at (0, 0) and stroke 15 at (15, 7), so once
        // the first sixteen are folded, their box covers the whole 16 x 8 target.
        const Rect dab[] = {{k % 16, k % 8, 1, 1}};
        target.MarkModified(dab);
    }
    ASSERT_TRUE(target.DirtySince(beforeLast, lacks));
    // Asking from just before the last stroke must give that stroke alone, at (7, 7), and not the
    // box of the older ones.
    EXPECT_TRUE(same(lacks, {{39 % 16, 39 % 8, 1, 1}}));
    ASSERT_TRUE(target.DirtySince(cleared, lacks));
    ASSERT_FALSE(lacks.empty());
    EXPECT_TRUE(same({lacks.front()}, {{0, 0, 16, 8}}));
}

// A read-back far larger than the caches takes another way to memory; its bytes are those of a small one, also at
// an odd offset into the picture.
TEST_F(RenderTextureTest, ALargeReadBackGivesTheBytesOfASmallOne) {
    // At four bytes per texel the read-back comes to 4.84 million bytes.
    constexpr int Side = 1100;
    RenderTexture target(Side, Side, TextureFormat::RGBAFloat, 0);
    for (int i = 0; i < Side * Side; ++i) {
        // The pattern repeats every 1031 texels while a row has 1100, so each row starts 69
        // further on and a row written to the wrong place would differ from its neighbours.
        const float v = static_cast<float>(i % 1031) / 1000.0f - 0.01f;
        target.Pixels()[i] = Color(v, 1.0f - v, 0.5f * v, v > 0.5f ? 1.0f : 0.25f);
    }
    target.MarkModified();
    Texture2D large(Side, Side, TextureFormat::RGBA8), row(Side, 1, TextureFormat::RGBA8);
    RenderTexture::SetActive(&target);
    large.ReadPixels(Rect(0, 0, Side, Side), 3, 0); // shifted by three texels: rows start off any boundary
    for (int y : {0, 517, Side - 1}) {
        // Uses the same x offset of 3 as the large read, so the comparison also covers the three
        // texels at the start that neither call writes.
        row.ReadPixels(Rect(0, static_cast<float>(y), Side, 1), 3, 0);
        ASSERT_EQ(std::memcmp(large.Data8() + static_cast<size_t>(y) * Side * 4, row.Data8(), Side * 4), 0)
            << "row " << y;
    }
    RenderTexture::SetActive(nullptr);
}

TEST_F(RenderTextureTest, ActiveTargetIsDroppedWhenItGoesAway) {
    RenderTexture* temporary = RenderTexture::GetTemporary(8, 8);
    RenderTexture::SetActive(temporary);
    EXPECT_EQ(RenderTexture::Active(), temporary);
    // The pointer must not be used after this; the release also takes the target out of the active
    // slot.
    RenderTexture::ReleaseTemporary(temporary);
    EXPECT_EQ(RenderTexture::Active(), nullptr);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0u);

    {
        RenderTexture scoped(2, 2);
        RenderTexture::SetActive(&scoped);
    }
    EXPECT_EQ(RenderTexture::Active(), nullptr) << "a destroyed target is never handed out";

    // The capture has to exist before the read, which finds no active target and reports that with
    // one warning instead of failing.
    LogCapture log;
    Texture2D picture(2, 2);
    picture.ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no render target is active"), 1);
}

TEST_F(RenderTextureTest, ReleaseFreesAndTheNextUseStartsCleared) {
    RenderTexture target(2, 2);
    target.Clear(Color::Red());
    uint64_t version = target.Version();
    target.Release();
    EXPECT_FALSE(target.IsCreated());
    // The version rises although nothing was drawn, so a copy made from the red content can tell
    // that it is out of date.
    EXPECT_GT(target.Version(), version);
    // Asking for the pixels brings the released target back into use, with four clear texels and
    // no trace of the red.
    EXPECT_EQ(target.GetPixels(), std::vector<Color>(4, Color::Clear()));
}

TEST_F(RenderTextureTest, ResetEngineDestroysTemporaries) {
    // The result is dropped on purpose: temporaries do not belong to the caller, and the reset has
    // to find and destroy this one itself.
    RenderTexture::GetTemporary(4, 4);
    ResetEngine();
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0u);
}

} // namespace
} // namespace eng
