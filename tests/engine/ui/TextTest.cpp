/*
 * Checks how text labels turn strings into glyph quads and how font loading fails. Tests go two
 * ways: through UI::Draw, reading back what it queued in Draw2D, or straight through Layout and
 * PreferredSize, which need no drawing. The default font and the Draw2D queue are shared static
 * state, so tests that draw clear the queue and the one that changes the font path resets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "UiTestSupport.h"
#include "core/Log.h"
#include "render/Draw2D.h"
#include "render/Texture2D.h"
#include "ui/Font.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UI.h"

namespace eng {
namespace {

class TextTest : public testing::UiTest {
protected:
    // The widget is centred on (400, 300), so a 200 x 100 label covers x 300 to 500 and y 250 to
    // 350.
    Text& Label(const std::string& text, TextAlignment alignment = TextAlignment::UpperLeft) {
        auto& label = Widget("Label", {400, 300}, {200, 100}).GetSceneObject().AddComponent<Text>();
        label.text = text;
        label.alignment = alignment;
        return label;
    }
    /// The horizontal span of the glyph quads.
    static std::pair<float, float> Span(const std::vector<Font::GlyphQuad>& quads) {
        // The bounds start inverted, so any real quad replaces both; an empty list returns lo
        // greater than hi.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& q : quads) {
            lo = std::min(lo, q.rect.x);
            hi = std::max(hi, q.rect.x + q.rect.width);
        }
        return {lo, hi};
    }
};

TEST_F(TextTest, EachVisibleCharacterBecomesAGlyphQuadFromTheAtlas) {
    ASSERT_NE(Font::Default(), nullptr) << "DejaVu Sans is expected at " << Font::DefaultPath();
    Text& label = Label("50 %");
    label.color = Color::Red();
    UI::Draw();
    const auto& quads = Draw2D::Pending();
    // Of the four characters in "50 %", only 5, 0 and % leave a quad. Stopping here on a mismatch
    // also protects the indexing below.
    ASSERT_EQ(quads.size(), 3u) << "the space draws nothing";
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, &Font::Default()->Atlas());
        EXPECT_EQ(q.color, Color::Red());
        EXPECT_GT(q.uv.width, 0.0f);
        EXPECT_GT(q.uv.height, 0.0f);
        EXPECT_LT(q.uv.x + q.uv.width, 1.0f);
    }
    EXPECT_LT(quads[0].rect.x, quads[1].rect.x);
    // The atlas really holds the glyph: some texel under the first quad is covered.
    const auto& atlas = Font::Default()->Atlas();
    const Rect& uv = quads[0].uv;
    float coverage = 0.0f;
    // The uv rectangle is a fraction of the atlas, so it is scaled to whole texels before the
    // highest alpha inside it is taken.
    for (int y = int(uv.y * atlas.Height()); y < int((uv.y + uv.height) * atlas.Height()); ++y)
        for (int x = int(uv.x * atlas.Width()); x < int((uv.x + uv.width) * atlas.Width()); ++x)
            coverage = std::max(coverage, atlas.GetPixel(x, y).a);
    EXPECT_GT(coverage, 0.9f);
    Draw2D::Clear();
}

TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    ASSERT_NE(Font::Default(), nullptr);
    const Rect rect(300, 250, 200, 100);
    Text& label = Label("Level 3");
    label.fontSize = 24;
    float width = label.PreferredSize().x;
    ASSERT_GT(width, 30.0f);

    auto left = Span(label.Layout(rect));
    label.alignment = TextAlignment::MiddleCenter;
    auto centre = Span(label.Layout(rect));
    label.alignment = TextAlignment::LowerRight;
    auto right = Span(label.Layout(rect));
    // Expected edges follow from the rectangle: left 300, centre 300 + 200 / 2 = 400, right 300 +
    // 200 = 500. Three pixels of slack allow for the blank margin beside a glyph.
    EXPECT_NEAR(left.first, 300.0f, 3.0f);
    EXPECT_NEAR((centre.first + centre.second) * 0.5f, 400.0f, 3.0f);
    EXPECT_NEAR(right.second, 500.0f, 3.0f);

    label.alignment = TextAlignment::UpperLeft;
    // Y grows upwards, so the upper edge of the rectangle is 250 + 100 = 350, and the highest
    // glyph must end within 20 pixels below it.
    float topGlyph = 0.0f;
    for (const auto& q : label.Layout(rect))
        topGlyph = std::max(topGlyph, q.rect.y + q.rect.height);
    EXPECT_LE(topGlyph, 350.5f);
    EXPECT_GT(topGlyph, 330.0f);
}

TEST_F(TextTest, PreferredSizeGrowsWithFontSizeAndLines) {
    ASSERT_NE(Font::Default(), nullptr);
    Text& label = Label("100%");
    label.fontSize = 20;
    Vector2 small = label.PreferredSize();
    label.fontSize = 40;
    Vector2 big = label.PreferredSize();
    EXPECT_NEAR(big.x, small.x * 2.0f, 1.0f);
    label.text = "100%\n100%";
    // The font size is still 40 here, so only the added line can account for the extra height.
    EXPECT_GT(label.PreferredSize().y, big.y * 1.8f);
}

TEST_F(TextTest, MissingFontWarnsOnceAndTheBuiltInOneDraws) {
    // Capturing starts before the path changes, so no warning about it can be missed.
    LogCapture log;
    Font::SetDefaultPath("/nonexistent/NoSuchFont.ttf");
    Label("Tap to start");
    UI::Draw();
    UI::Draw();
    EXPECT_FALSE(Draw2D::Pending().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "NoSuchFont.ttf"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "DejaVuSans.ttf instead"), 1);
    // With a single record in total, the two counts above must have matched the same message: it
    // names both the missing font and its replacement.
    EXPECT_EQ(log.Records().size(), 1u);
    Draw2D::Clear();
    Font::SetDefaultPath({});
}

TEST_F(TextTest, FileThatIsNotAFontIsRefused) {
    LogCapture log;
    // This path exists and can be read on Linux, but holds the command line of the process, so the
    // refusal comes from the content and not from a missing file.
    char self[] = "/proc/self/cmdline";
    EXPECT_EQ(Font::Load(self), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "could not be loaded"), 1);
}

TEST_F(TextTest, KeptLayoutEqualsAFreshOneAfterEveryKindOfChange) {
    ASSERT_NE(Font::Default(), nullptr);
    Text& label = Label("Level 1");
    auto& rect = *label.GetSceneObject().GetComponent<RectTransform>();
    // The changes pile up on one label, so each step starts from the previous state. The empty
    // first entry checks the initial layout.
    const std::function<void()> changes[] = {
        [] {},
        [&] { label.text = "Level 12"; },
        [&] { label.fontSize = 20.0f; },
        [&] { label.alignment = TextAlignment::MiddleCenter; },
        [&] { rect.size = Vector2(300, 80); },
        [&] { label.GetTransform().SetPosition(Vector3(420, 310, 0)); },
        [&] { label.GetTransform().SetLocalScale(Vector3(2, 2, 1)); },
        [&] { label.text = "Level 1\nDone"; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        Draw2D::Clear();
        UI::Draw();
        // Layout is called with the current screen rectangle, so a drawn layout kept from before
        // the change would differ from it. The comparison is exact because equal inputs should
        // give identical floats.
        const auto fresh = label.Layout(rect.ScreenRect());
        const auto& drawn = Draw2D::Pending();
        ASSERT_EQ(drawn.size(), fresh.size()) << i;
        for (size_t q = 0; q < fresh.size(); ++q) {
            EXPECT_EQ(drawn[q].rect.x, fresh[q].rect.x) << i;
            EXPECT_EQ(drawn[q].rect.y, fresh[q].rect.y) << i;
            EXPECT_EQ(drawn[q].rect.width, fresh[q].rect.width) << i;
            EXPECT_EQ(drawn[q].uv.x, fresh[q].uv.x) << i;
        }
    }
    Draw2D::Clear();
}

} // namespace
} // namespace eng
