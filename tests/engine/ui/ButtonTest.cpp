/*
 * Checks which button lies under a point and when a press becomes a click. The hit cases arrange
 * two overlapping buttons and ask UI::HitTest directly. The click tests subscribe a counter to
 * OnClick, queue synthetic touches or mouse clicks and then run frames, since input takes effect
 * only as frames pass. How the frames are placed between the input calls therefore matters: it
 * decides which positions the buttons see for the press and the release.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "UiTestSupport.h"
#include "core/Log.h"
#include "input/Input.h"
#include "input/SyntheticInput.h"
#include "input/Touches.h"
#include "support/TestNames.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/UI.h"

namespace eng {
namespace {

class ButtonTest : public testing::UiTest {
protected:
    Button& MakeButton(const std::string& name, Vector2 position, Vector2 size = {100, 50}) {
        return Widget(name, position, size).GetSceneObject().AddComponent<Button>();
    }
    /// Name of the button HitTest finds, or "none".
    static std::string HitName(Vector2 point) {
        // HitTest gives null when no button is to receive the tap, and "none" stands for that in
        // the expected names.
        Button* b = UI::HitTest(point);
        return b ? b->Name() : "none";
    }
};

struct HitCase {
    const char* name;
    // Runs after both buttons exist and before the hit test, so a case can disable, move or cover
    // either of them.
    std::function<void(Button& below, Button& above)> arrange;
    Vector2 point;
    const char* expected;
};

class ButtonHitTest : public ButtonTest, public ::testing::WithParamInterface<HitCase> {};

// "below" covers (150..250, 175..225); "above" comes later in the hierarchy and covers (200..300, 175..225).
TEST_P(ButtonHitTest, FindsTheTopmostActiveButton) {
    Button& below = MakeButton("below", {200, 200});
    Button& above = MakeButton("above", {250, 200});
    GetParam().arrange(below, above);
    EXPECT_EQ(HitName(GetParam().point), GetParam().expected);
}

// Point (220, 200) lies in both rectangles, (160, 200) only in "below". Point (300, 200) is
// exactly on the right edge of "above" and counts as outside, so two buttons side by side never
// share an edge point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonHitTest,
    ::testing::Values(
        HitCase{"inside", [](Button&, Button&) {}, {160, 180}, "below"},
        HitCase{"outside", [](Button&, Button&) {}, {100, 200}, "none"},
        HitCase{"max edge is outside", [](Button&, Button&) {}, {300, 200}, "none"},
        HitCase{"overlap goes to the later one", [](Button&, Button&) {}, {220, 200}, "above"},
        HitCase{"inactive object lets taps through",
                [](Button&, Button& a) { a.GetSceneObject().SetActive(false); },
                {220, 200},
                "below"},
        HitCase{
            "disabled button lets taps through", [](Button&, Button& a) { a.SetEnabled(false); }, {220, 200}, "below"},
        HitCase{"inactive alone", [](Button& b, Button&) { b.GetSceneObject().SetActive(false); }, {160, 200}, "none"},
        HitCase{
            "non-interactable still covers", [](Button&, Button& a) { a.interactable = false; }, {220, 200}, "above"},
        HitCase{"higher sort order canvas is on top",
                [](Button& b, Button&) {
                    // The canvas's sort order is stronger than the order in the hierarchy: "below"
                    // was made first, yet on this canvas it comes out on top.
                    auto& top = SceneObject::Create("Top").AddComponent<Canvas>();
                    top.sortOrder = 1;
                    b.GetTransform().SetParent(&top.GetTransform());
                },
                {220, 200},
                "below"},
        HitCase{"tap-catching image on top",
                [](Button&, Button& a) {
                    // The blocker is a child of "above" and therefore later in the hierarchy than
                    // both buttons. Centred at (400, 300) with 800 x 600 it fills the screen, so
                    // it also catches a point that lies outside its parent.
                    auto& blocker = SceneObject::Create("Blocker", &a.GetTransform().GetSceneObject().GetTransform());
                    blocker.GetTransform().SetPosition({400, 300, 0});
                    blocker.AddComponent<RectTransform>().size = {800, 600};
                    blocker.AddComponent<Image>().raycastTarget = true;
                },
                {160, 200},
                "none"},
        HitCase{"image that does not catch taps",
                [](Button&, Button& a) {
                    auto& overlay = SceneObject::Create("Overlay", &a.GetTransform().GetSceneObject().GetTransform());
                    overlay.GetTransform().SetPosition({400, 300, 0});
                    overlay.AddComponent<RectTransform>().size = {800, 600};
                    // The same cover as in the case before, but raycastTarget is left at its
                    // default, so the tap reaches the button beneath.
                    overlay.AddComponent<Image>();
                },
                {160, 200},
                "below"}),
    eng::testing::NameOfCase());

TEST_F(ButtonTest, TapOnTheButtonClicksItOnceWhenReleased) {
    Button& button = MakeButton("Start", {400, 300});
    int clicks = 0;
    button.OnClick.Subscribe([&clicks] { ++clicks; });
    SyntheticInput::Tap({410, 310});
    // The press and the release of a tap fall in different frames. After the first the button is
    // only held; the second brings the release and with it the click. The three frames after that
    // show that the click does not repeat.
    Frames(1);
    EXPECT_EQ(clicks, 0);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    Button& button = MakeButton("Next", {400, 300});
    int clicks = 0;
    button.OnClick.Subscribe([&clicks] { ++clicks; });

    // A joystick drag that ends on the button is no click.
    int drag = SyntheticInput::FingerDown({100, 100});
    // This frame lets the press be seen at (100, 100), outside the button. Without it the down and
    // the move could fall together and the press would no longer clearly start elsewhere.
    Frames(1);
    SyntheticInput::FingerMove(drag, {400, 300});
    Frames(1);
    SyntheticInput::FingerUp(drag);
    Frames(2);
    EXPECT_EQ(clicks, 0);

    // Nor is a press that slides off before it is released.
    int slide = SyntheticInput::FingerDown({400, 300});
    Frames(1);
    // The move and the release are queued for the same frame, so the release has to be judged at
    // (600, 300), not at the last position a frame has seen. The button spans x from 350 to 450.
    SyntheticInput::FingerMove(slide, {600, 300});
    SyntheticInput::FingerUp(slide);
    Frames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, NonInteractableButtonSwallowsTheTapWithoutClicking) {
    Button& below = MakeButton("below", {400, 300});
    Button& above = MakeButton("above", {400, 300});
    above.interactable = false;
    int clicks = 0;
    // Both handlers raise the same counter, so a click on the covered button would show as well as
    // one on the upper button.
    below.OnClick.Subscribe([&clicks] { ++clicks; });
    above.OnClick.Subscribe([&clicks] { ++clicks; });
    SyntheticInput::Tap({400, 300});
    Frames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, MouseClickCountsOnceWhetherOrNotItActsAsAFinger) {
    Button& button = MakeButton("Start", {400, 300});
    int clicks = 0;
    button.OnClick.Subscribe([&clicks] { ++clicks; });
    // A mouse that also acts as a finger could report one click in two ways; the count must still
    // be 1.
    SyntheticInput::Click({400, 300});
    Frames(3);
    EXPECT_EQ(clicks, 1);

    Touches::SetMouseAsFinger(false);
    SyntheticInput::Click({400, 300});
    Frames(3);
    // The counter runs on from the first half, so 2 means one more click.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, FailingHandlerIsLoggedAndLaterHandlersOfTheFrameStillRun) {
    Button& a = MakeButton("A", {200, 300});
    Button& b = MakeButton("B", {600, 300});
    a.OnClick.Subscribe([] { throw std::runtime_error("boom"); });
    int clicks = 0;
    b.OnClick.Subscribe([&clicks] { ++clicks; });
    LogCapture log;
    // Both taps are queued before any frame runs, so the two clicks are handled in the same frame,
    // with the throwing handler among them. Its exception must be caught per handler and logged
    // with its text, or the second click would be lost.
    SyntheticInput::Tap({200, 300});
    SyntheticInput::Tap({600, 300});
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
}

} // namespace
} // namespace eng
