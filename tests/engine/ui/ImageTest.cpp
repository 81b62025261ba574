/*
 * Checks that an image's fill amount stays within 0 to 1 and how it shapes the quad that is drawn.
 * The amount is set through SetFillAmount or read from scene data, then read back. The drawing
 * tests call UI::Draw and look at the quads waiting in Draw2D; that list is shared and keeps its
 * quads until Clear, so each test empties it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/SceneLoader.h"
#include "render/Draw2D.h"
#include "support/TestNames.h"
#include "ui/Image.h"
#include "ui/UI.h"

namespace eng {
namespace {

class ImageTest : public testing::UiTest {};

struct FillCase {
    const char* name;
    float given;
    float kept;
};

class FillAmount : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmount, IsKeptWithinZeroAndOne) {
    auto& image = Widget("Bar", {400, 300}, {200, 20}).GetSceneObject().AddComponent<Image>();
    image.SetFillAmount(GetParam().given);
    EXPECT_EQ(image.FillAmount(), GetParam().kept);
}

// Not a number compares false with both bounds, so a plain clamp would let it through; it has to
// come out as 0.
INSTANTIATE_TEST_SUITE_P(Values, FillAmount,
                         ::testing::Values(FillCase{"inside", 0.3f, 0.3f}, FillCase{"zero", 0.0f, 0.0f},
                                           FillCase{"one", 1.0f, 1.0f}, FillCase{"below zero", -0.1f, 0.0f},
                                           FillCase{"above one", 1.5f, 1.0f},
                                           FillCase{"infinity", std::numeric_limits<float>::infinity(), 1.0f},
                                           FillCase{"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f}),
                         eng::testing::NameOfCase());

TEST_F(ImageTest, FillAmountFromSceneDataIsClampedToo) {
    SceneLoader::Install();
    auto document = Json::parse(R"({"objects": [{"name": "Bar", "components": [
        {"type": "RectTransform", "fields": {"size": [200, 20]}},
        {"type": "Image", "fields": {"type": "Filled", "fillAmount": 2.5, "color": [1, 0, 0, 1]}}]}]})");
    auto roots = SceneLoader::Build(SceneManager::ActiveScene(), document, "hud.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* image = roots[0]->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    // The scene data says 2.5, so the loader must respect the same limits as the setter.
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_EQ(image->type, ImageType::Filled);
}

TEST_F(ImageTest, FilledImageShowsItsShareFromTheLeft) {
    auto& image = Widget("Bar", {400, 300}, {200, 20}).GetSceneObject().AddComponent<Image>();
    image.type = ImageType::Filled;
    image.SetFillAmount(0.25f);
    image.color = Color::Green();
    UI::Draw();
    ASSERT_EQ(Draw2D::Pending().size(), 1u);
    const Quad2D& quad = Draw2D::Pending()[0];
    // The bar is centred at (400, 300), so its left edge is at 300 and its lower edge at 290. A
    // quarter of 200 is 50. The uv rectangle is cut by the same share, so the picture is cropped
    // and not squeezed.
    EXPECT_EQ(quad.rect, Rect(300, 290, 50, 20));
    EXPECT_EQ(quad.uv, Rect(0, 0, 0.25f, 1));
    EXPECT_EQ(quad.color, Color::Green());

    // Without this the quad of the first draw would still be pending and the list could not be
    // empty below.
    Draw2D::Clear();
    image.SetFillAmount(0.0f);
    UI::Draw();
    // An amount of zero draws no quad at all, not one of zero width.
    EXPECT_TRUE(Draw2D::Pending().empty());
    Draw2D::Clear();
}

TEST_F(ImageTest, SimpleImageIgnoresTheFillAmount) {
    auto& image = Widget("Panel", {400, 300}, {200, 20}).GetSceneObject().AddComponent<Image>();
    image.SetFillAmount(0.5f);
    UI::Draw();
    ASSERT_EQ(Draw2D::Pending().size(), 1u);
    // The type was left at its default, so the amount of 0.5 has no effect and the full 200 is
    // drawn.
    EXPECT_EQ(Draw2D::Pending()[0].rect, Rect(300, 290, 200, 20));
    Draw2D::Clear();
}

} // namespace
} // namespace eng
