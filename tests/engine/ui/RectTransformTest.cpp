/*
 * Checks where widgets end up on the screen, first from position, pivot, size and scale alone,
 * then after the screen changes. The layout tests share a pattern: place a widget, run UI::Layout,
 * change the screen's size or pixel ratio, run UI::Layout again and compare. A widget keeps its
 * distance to its anchor, which is a fraction of the parent's area, and a stretched one fills the
 * screen. The last tests load a canvas from scene data, whose positions are meant for a reference
 * size and not for the screen at hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include "UiTestSupport.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "data/LiveCopy.h"
#include "data/SceneLoader.h"
#include "support/TestNames.h"
#include "ui/UI.h"

namespace eng {
namespace {

class RectTransformTest : public testing::UiTest {};

TEST_F(RectTransformTest, ScreenRectComesFromPositionPivotSizeAndScale) {
    RectTransform& rect = Widget("W", {100, 50}, {40, 20});
    // The pivot is the centre by default: 100 - 40 / 2 = 80 and 50 - 20 / 2 = 40.
    EXPECT_EQ(rect.ScreenRect(), Rect(80, 40, 40, 20));
    rect.pivot = {0, 1};
    rect.GetTransform().SetLocalScale({2, 0.5f, 1});
    // Scaled, the size is 80 x 10. With pivot (0, 1) the position is the upper left corner, so x
    // starts at 100 and y at 50 - 10 = 40.
    EXPECT_EQ(rect.ScreenRect(), Rect(100, 40, 80, 10));
}

struct AnchorCase {
    const char* name;
    Vector2 anchor;
    Vector2 start;
    Vector2 afterResize; // the screen goes from 800 x 600 to 1000 x 500
};

class Anchoring : public RectTransformTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchoring, WidgetKeepsItsOffsetFromItsAnchorWhenTheScreenResizes) {
    RectTransform& rect = Widget("W", GetParam().start, {50, 50});
    rect.anchor = GetParam().anchor;
    // This pass lays the widget out for 800 x 600, so that the next one has a change of size to
    // answer.
    UI::Layout();
    Screen::SetSize(1000, 500);
    UI::Layout();
    Vector3 p = rect.GetTransform().Position();
    // The top-right case starts at (760, 560), which is (-40, -40) from the corner (800, 600).
    // From the new corner (1000, 500) that gives (960, 460).
    EXPECT_EQ(Vector2(p.x, p.y), GetParam().afterResize);
    UI::Layout();
    p = rect.GetTransform().Position();
    EXPECT_EQ(Vector2(p.x, p.y), GetParam().afterResize) << "a second pass must not move it again";
}

INSTANTIATE_TEST_SUITE_P(Corners, Anchoring,
                         ::testing::Values(AnchorCase{"bottom-left", {0, 0}, {40, 40}, {40, 40}},
                                           AnchorCase{"top-right", {1, 1}, {760, 560}, {960, 460}},
                                           AnchorCase{"top edge", {0.5f, 1}, {400, 560}, {500, 460}},
                                           AnchorCase{"centre", {0.5f, 0.5f}, {400, 300}, {500, 250}}),
                         eng::testing::NameOfCase());

TEST_F(RectTransformTest, StretchedWidgetCoversTheScreenAndItsChildrenFollowTheirAnchors) {
    RectTransform& panel = Widget("Fade", {400, 300}, {800, 600});
    panel.stretch = true;
    RectTransform& corner = Widget("Corner", {780, 580}, {20, 20}, &panel.GetTransform());
    // The anchor refers to the parent, here the panel. The centre (780, 580) is (-20, -20) from
    // the panel's upper right corner and must follow when the panel grows with the screen.
    corner.anchor = {1, 1};
    UI::Layout();
    EXPECT_EQ(panel.ScreenRect(), Rect(0, 0, 800, 600));
    EXPECT_EQ(corner.ScreenRect(), Rect(770, 570, 20, 20));
    Screen::SetSize(1000, 500);
    UI::Layout();
    EXPECT_EQ(panel.ScreenRect(), Rect(0, 0, 1000, 500));
    // The new corner is (1000, 500), so the centre moves to (980, 480) and the 20 x 20 rectangle
    // starts at (970, 470).
    EXPECT_EQ(corner.ScreenRect(), Rect(970, 470, 20, 20));
}

TEST_F(RectTransformTest, HiddenWidgetCatchesUpWithAResizeWhenShownAgain) {
    RectTransform& button = Widget("Next", {700, 100}, {100, 40});
    button.anchor = {1, 0};
    UI::Layout();
    // The screen changes and a layout pass runs while the button is hidden. The pass after it is
    // shown again must still make up for the whole change, although the screen did not change
    // since the last pass.
    button.GetSceneObject().SetActive(false);
    Screen::SetSize(1200, 600);
    UI::Layout();
    button.GetSceneObject().SetActive(true);
    UI::Layout();
    // The button was 100 from the right edge at 800, so at 1200 it belongs at 1100; its height
    // above the lower edge stays 100.
    EXPECT_EQ(button.GetTransform().Position(), Vector3(1100, 100, 0));
}

TEST_F(RectTransformTest, PositionSetByCodeIsKeptWhenTheScreenDoesNotChange) {
    RectTransform& knob = Widget("Joystick", {0, 0}, {80, 80});
    UI::Layout();
    // A pass moves widgets only for a change of the screen, so a knob dragged by code must not
    // jump back to where it was first laid out.
    knob.SetScreenPosition({123, 456});
    UI::Layout();
    EXPECT_EQ(knob.GetTransform().Position(), Vector3(123, 456, 0));
}

TEST_F(RectTransformTest, SceneDataPlacedForAReferenceSizeMovesToTheRealScreen) {
    SceneLoader::Install();
    auto document = Json::parse(R"({"objects": [{"name": "HUD",
        "components": [{"type": "Canvas", "fields": {"referenceSize": [1280, 720]}}],
        "children": [{"name": "Percent", "transform": {"position": [1240, 680, 0]},
                      "components": [{"type": "RectTransform", "fields": {"anchor": [1, 1], "size": [60, 30]}}]}]}]})");
    auto roots = SceneLoader::Build(SceneManager::ActiveScene(), document, "hud.json");
    ASSERT_EQ(roots.size(), 1u);
    UI::Layout();
    SceneObject* percent = SceneManager::ActiveScene().Find("HUD/Percent");
    ASSERT_NE(percent, nullptr);
    // In the data the widget is 1280 - 1240 = 40 and 720 - 680 = 40 from the upper right corner.
    // On the 800 x 600 screen the same distance gives (760, 560); it is not scaled by the ratio of
    // the two sizes.
    EXPECT_EQ(percent->GetTransform().Position(), Vector3(760, 560, 0));
}

// A canvas with a reference size counts in points: on a screen of two pixels per point its widgets are twice as
// large and far from the corner, whatever order the ratio and the size changes come in.
TEST_F(RectTransformTest, ACanvasForAReferenceSizeCountsInPointsOfTheScreensPixelRatio) {
    SceneLoader::Install();
    auto document = Json::parse(R"({"objects": [{"name": "HUD",
        "components": [{"type": "Canvas", "fields": {"referenceSize": [1280, 720]}}],
        "children": [{"name": "Percent", "transform": {"position": [1240, 680, 0]},
                      "components": [{"type": "RectTransform", "fields": {"anchor": [1, 1], "size": [60, 30]}}],
                      "children": [{"name": "Mark", "transform": {"position": [20, 10, 0]},
                          "components": [{"type": "RectTransform", "fields": {"anchor": [1, 1], "size": [10, 10]}}]}]
        }]}]})");
    SceneLoader::Build(SceneManager::ActiveScene(), document, "hud.json");
    SceneObject* percent = SceneManager::ActiveScene().Find("HUD/Percent");
    SceneObject* mark = SceneManager::ActiveScene().Find("HUD/Percent/Mark");
    ASSERT_TRUE(percent && mark);
    struct Step {
        const char* name;
        int width, height;
        float ratio;
        Rect percent, mark;
    };
    // First step: 40 points from the corner are 80 pixels, so the centre is (2480, 1360) and the
    // 120 x 60 rectangle starts at (2420, 1330). The mark is (-10, -5) points from the corner of
    // its parent, which is now (2540, 1390); its centre is (2520, 1380).
    const Step steps[] = {
        {"a phone-like screen of 2 pixels per point", 2560, 1440, 2.0f, Rect(2420, 1330, 120, 60),
         Rect(2510, 1370, 20, 20)},
        {"the window moved to a screen of 1", 1280, 720, 1.0f, Rect(1210, 665, 60, 30), Rect(1255, 685, 10, 10)},
        {"wider by 100 points at 1", 1380, 720, 1.0f, Rect(1310, 665, 60, 30), Rect(1355, 685, 10, 10)},
        {"back to 2, as wide", 2760, 1440, 2.0f, Rect(2620, 1330, 120, 60), Rect(2710, 1370, 20, 20)},
    };
    for (const Step& step : steps) {
        // Size and ratio change in two calls and do not match in between, so the layout runs only
        // after both.
        Screen::SetSize(step.width, step.height);
        Screen::SetPixelRatio(step.ratio);
        UI::Layout();
        EXPECT_EQ(percent->GetComponent<RectTransform>()->ScreenRect(), step.percent) << step.name;
        EXPECT_EQ(mark->GetComponent<RectTransform>()->ScreenRect(), step.mark) << step.name;
    }
    // A copy of the scaled canvas knows its scale holds the ratio already, and lays out as the original does.
    SceneObject& copy = Instantiate(*SceneManager::ActiveScene().Find("HUD"));
    UI::Layout();
    // Applying the ratio to the copy a second time would give a scale of 4 here.
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vector3(2, 2, 1));
    ASSERT_EQ(copy.GetTransform().Children().size(), 1u);
    EXPECT_EQ(copy.GetTransform().Children()[0]->GetSceneObject().GetComponent<RectTransform>()->ScreenRect(),
              steps[3].percent);
    EXPECT_EQ(Screen::PixelRatio(), 2.0f);
    // The ratio was 2 just before, so reading 1 shows that an invalid value falls back to 1 and
    // does not keep the old one.
    Screen::SetPixelRatio(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Screen::PixelRatio(), 1.0f);
}

} // namespace
} // namespace eng
