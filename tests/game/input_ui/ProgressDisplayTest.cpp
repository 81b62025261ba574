/*
 * Checks how a progress value turns into a percent label and the fill of a bar. The parameterised
 * cases call the text conversion alone, and the fixture test then passes a live Image and Text to
 * Show and reads both back after each call. Both parts rely on the same rule: the value is clamped
 * to 0 to 1 first, then multiplied by 100 and rounded up.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/SceneObject.h"
#include "input_ui/ProgressDisplay.h"
#include "support/GameFixture.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace eng;
using Kestrum::ProgressDisplay;

namespace {

struct PercentCase {
    float progress;
    const char* text;
};

class ProgressPercent : public ::testing::TestWithParam<PercentCase> {};

TEST_P(ProgressPercent, RoundsUpTheClampedShareInSinglePrecision) {
    EXPECT_EQ(ProgressDisplay::PercentText(GetParam().progress), GetParam().text) << GetParam().progress;
}

// 0.3f * 100 lands just above 30 in single precision, so it reads 31%; 0.29 and 0.57 land on their whole numbers.
INSTANTIATE_TEST_SUITE_P(Reports, ProgressPercent,
                         ::testing::Values(PercentCase{0.0f, "0%"}, PercentCase{0.3f, "31%"}, PercentCase{0.29f, "29%"},
                                           PercentCase{0.57f, "57%"}, PercentCase{0.004f, "1%"},
                                           PercentCase{0.5f, "50%"}, PercentCase{0.98f, "98%"},
                                           PercentCase{0.99f, "99%"}, PercentCase{0.991f, "100%"},
                                           PercentCase{1.2f, "100%"}, PercentCase{1.5f, "100%"},
                                           PercentCase{-0.1f, "0%"},
                                           PercentCase{std::numeric_limits<float>::quiet_NaN(), "0%"},
                                           PercentCase{std::numeric_limits<float>::infinity(), "100%"}));

using ProgressDisplayTest = eng::testing::GameTest;

TEST_F(ProgressDisplayTest, ShowFillsTheBarAndWritesTheLabel) {
    SceneObject& hud = SceneObject::Create("HUD");
    Ref<Image> bar(SceneObject::Create("Bar", &hud.GetTransform()).AddComponent<Image>());
    Ref<Text> label(SceneObject::Create("Percent", &hud.GetTransform()).AddComponent<Text>());
    bar->type = ImageType::Filled;

    ProgressDisplay::Show(bar, label, 0.3f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.3f);
    EXPECT_EQ(label->text, "31%");
    ProgressDisplay::Show(bar, label, 1.5f);
    EXPECT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_EQ(label->text, "100%");

    ProgressDisplay::Show(nullptr, label, 0.5f); // an absent widget is left out
    EXPECT_EQ(label->text, "50%");
    // With the label absent the bar still moves, so each widget is updated independently of the
    // other.
    ProgressDisplay::Show(bar, nullptr, 0.25f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f);
}

} // namespace
