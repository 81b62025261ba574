/*
 * Checks the list of fingers: how long each one stays listed, in what order, where it is, and when
 * the mouse counts as one. Input given between two frames takes effect in the next Frames call,
 * and a lifted finger stays listed for one more frame with wentUp set. Gestures written as short
 * letter codes drive one parametrised test, which uses FirstFinger to turn the flags of each frame
 * into a word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Input.h"
#include "input/InputModule.h"
#include "input/SyntheticInput.h"
#include "input/Touches.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

namespace eng {
namespace {

class TouchesTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallInputModule();
    }
};

/// The state of the first listed finger as a word: "down", "held", "up" or "gone" (nothing listed).
std::string FirstFinger() {
    if (Touches::Count() == 0) return "gone";
    const Finger& f = Touches::List()[0];
    // Exactly one of the three flags may be set in a frame. Any other sum gives a word that no
    // gesture expects, so the comparison fails and shows where.
    int flags = int(f.wentDown) + int(f.held) + int(f.wentUp);
    if (flags != 1) return "bad flags";
    return f.wentDown ? "down" : f.held ? "held" : "up";
}

// One gesture: steps and expected need the same length, as each step is followed by one frame and
// gives one word.
struct Gesture {
    const char* name;
    // What happens before each frame: 'd' finger down, 'm' move right by 10, 'u' up, '.' nothing; several
    // letters in one step happen between the same two frames.
    std::vector<std::string> steps;
    std::vector<std::string> expected;
};

class FingerSequence : public TouchesTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(FingerSequence, FlagsFollowDownHeldUpGone) {
    const Gesture& g = GetParam();
    // Set by the first 'd'. A gesture has to start with one, because the moves and the release use
    // this id.
    int id = -1;
    Vector2 at(100, 200);
    std::vector<std::string> seen;
    for (const std::string& step : g.steps) {
        for (char c : step) {
            if (c == 'd') id = SyntheticInput::FingerDown(at);
            // Moves the expected position along with the finger, so the check after the frame
            // always compares with the latest point.
            if (c == 'm') SyntheticInput::FingerMove(id, at = at + Vector2(10, 0));
            if (c == 'u') SyntheticInput::FingerUp(id);
        }
        Frames(1);
        seen.push_back(FirstFinger());
        // The position is also checked in the frame of the release: for "mu" the finger is up at
        // (110, 200), so the last move is not lost.
        if (Touches::Count() > 0) {
            EXPECT_EQ(Touches::List()[0].position, at) << g.name;
        }
    }
    EXPECT_EQ(seen, g.expected) << g.name;
}

// In "du" both events come before the first frame, yet the finger is down in that frame and up in
// the next. A key fed the same way shows both edges at once.
INSTANTIATE_TEST_SUITE_P(
    Gestures, FingerSequence,
    ::testing::Values(Gesture{"tap", {"d", "u", "."}, {"down", "up", "gone"}},
                      Gesture{"drag", {"d", "m", "m", ".", "u", "."}, {"down", "held", "held", "held", "up", "gone"}},
                      Gesture{"up between two frames", {"du", ".", "."}, {"down", "up", "gone"}},
                      Gesture{"moved and lifted at once", {"d", "mu", "."}, {"down", "up", "gone"}}),
    eng::testing::NameOfCase());

TEST_F(TouchesTest, TwoFingersAreListedInTheOrderTheyWentDown) {
    int first = SyntheticInput::FingerDown({10, 10});
    Frames(1);
    int second = SyntheticInput::FingerDown({500, 300});
    Frames(1);
    ASSERT_EQ(Touches::Count(), 2);
    EXPECT_EQ(Touches::List()[0].id, first);
    EXPECT_TRUE(Touches::List()[0].held);
    EXPECT_EQ(Touches::List()[1].id, second);
    EXPECT_TRUE(Touches::List()[1].wentDown);
    EXPECT_EQ(Touches::List()[1].position, Vector2(500, 300));

    SyntheticInput::FingerUp(first);
    // The first frame reports the finger as up, the second takes it off the list. The other finger
    // then moves to index 0 but keeps its id.
    Frames(2);
    ASSERT_EQ(Touches::Count(), 1);
    EXPECT_EQ(Touches::List()[0].id, second);
    EXPECT_NE(first, second);
}

TEST_F(TouchesTest, FingerKeepsWhereItWentDownAndHowFarItMoved) {
    int id = SyntheticInput::FingerDown({50, 60});
    Frames(1);
    SyntheticInput::FingerMove(id, {53, 64});
    Frames(1);
    const Finger* f = Touches::Find(id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->downPosition, Vector2(50, 60));
    // The distance from the frame before: (53 - 50, 64 - 60). A frame without a move brings it
    // back to zero, while downPosition stays.
    EXPECT_EQ(f->deltaPosition, Vector2(3, 4));
    Frames(1);
    EXPECT_EQ(Touches::Find(id)->deltaPosition, Vector2(0, 0));
}

TEST_F(TouchesTest, LeftMouseButtonIsOneFingerUnlessSwitchedOff) {
    Input::FeedMousePosition({30, 40});
    Input::FeedMouseButton(MouseButton::Left, true);
    Frames(1);
    ASSERT_EQ(Touches::Count(), 1);
    EXPECT_TRUE(Touches::List()[0].wentDown);
    Input::FeedMousePosition({35, 40});
    Frames(1);
    EXPECT_EQ(Touches::List()[0].position, Vector2(35, 40));
    Input::FeedMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_TRUE(Touches::List()[0].wentUp);

    // From here on the button no longer makes a finger, but Input still has to report it as
    // pressed.
    Touches::SetMouseAsFinger(false);
    Input::FeedMouseButton(MouseButton::Left, true);
    Input::FeedMouseButton(MouseButton::Right, true);
    Frames(1);
    EXPECT_EQ(Touches::Count(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
}

TEST_F(TouchesTest, ClickIsSeenAsATapAcrossTwoFrames) {
    // One call supplies both the press and the release, and still gives a full down and up over
    // two frames.
    SyntheticInput::Click({200, 100});
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        seen.push_back(FirstFinger());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "gone"}));
}

TEST_F(TouchesTest, ResetForgetsFingers) {
    SyntheticInput::FingerDown({1, 1});
    Frames(1);
    // The finger is still down and is dropped without an up. The extra frame below shows that it
    // does not come back.
    ResetEngine();
    EXPECT_EQ(Touches::Count(), 0);
    Frames(1);
    EXPECT_EQ(Touches::Count(), 0);
}

} // namespace
} // namespace eng
