/*
 * Checks how InputManager turns finger states into down, set and up events, and which of its
 * positions change in which frame. Synthetic fingers are moved between frames, and the helper
 * Frame() runs one frame and returns the events it raised as text. The positions are public fields
 * that hold their last values between touches and while input is off. Several tests therefore
 * check what stays the same as well as what changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneObject.h"
#include "input/SyntheticInput.h"
#include "input_ui/InputManager.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_Core::InputManager;

namespace {

// Every frame's events, as one line per frame ("down", "set", "up" or "" for a frame without an event).
class InputManagerTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        input = &SceneObject::Create("Input").AddComponent<InputManager>();
        // Each handler appends a word and a space, so two events in one frame would both appear,
        // in the order they were raised.
        input->OnTouchDown.Subscribe([this] { events += "down "; });
        input->OnTouchSet.Subscribe([this] { events += "set "; });
        input->OnTouchUp.Subscribe([this] { events += "up "; });
    }

    /// Runs one frame and returns what it raised.
    std::string Frame() {
        // Cleared first, so the result holds this frame's events alone.
        events.clear();
        Frames(1);
        return events;
    }

    InputManager* input = nullptr;
    std::string events;
};

TEST_F(InputManagerTest, TouchRaisesDownOnceThenSetEveryFrameThenUpOnce) {
    EXPECT_EQ(InputManager::I(), input);
    EXPECT_EQ(Frame(), "");
    EXPECT_FALSE(input->isAnyFingerTouching);

    int finger = SyntheticInput::FingerDown({100, 200});
    EXPECT_EQ(Frame(), "down ");
    EXPECT_TRUE(input->isAnyFingerTouching);
    EXPECT_EQ(input->startingPos, Vector2(100, 200));

    // Not moved: the offset and its direction are zero, and the event still comes every frame.
    EXPECT_EQ(Frame(), "set ");
    EXPECT_EQ(Frame(), "set ");
    EXPECT_EQ(input->currentTouchPos, Vector2(100, 200));
    EXPECT_EQ(input->touchOffset, Vector2(0, 0));
    EXPECT_EQ(input->TouchDirection(), Vector2(0, 0));

    // A move of (3, 4) has length 5, which gives the direction (0.6, 0.8).
    SyntheticInput::FingerMove(finger, {103, 204});
    EXPECT_EQ(Frame(), "set ");
    EXPECT_EQ(input->currentTouchPos, Vector2(103, 204));
    EXPECT_EQ(input->touchOffset, Vector2(3, 4));
    EXPECT_NEAR(input->TouchDirection().x, 0.6f, 1e-6f);
    EXPECT_NEAR(input->TouchDirection().y, 0.8f, 1e-6f);

    SyntheticInput::FingerUp(finger);
    EXPECT_EQ(Frame(), "up ");
    EXPECT_TRUE(input->isAnyFingerTouching); // the lifted finger is still listed in the frame it went up
    EXPECT_EQ(input->touchOffset, Vector2(3, 4)) << "positions keep their values on the way up";

    EXPECT_EQ(Frame(), "");
    EXPECT_FALSE(input->isAnyFingerTouching);
}

TEST_F(InputManagerTest, TapRaisesDownThenUpWithoutSet) {
    // The tap covers two frames, down and then up. No frame lies between them in which the finger
    // is merely held, so no set is raised.
    SyntheticInput::Tap({50, 60});
    EXPECT_EQ(Frame(), "down ");
    EXPECT_EQ(Frame(), "up ");
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputManagerTest, DownFrameKeepsThePreviousTouchsPositionsUntilTheNextFrame) {
    int first = SyntheticInput::FingerDown({10, 10});
    Frame();
    SyntheticInput::FingerMove(first, {20, 10});
    Frame();
    SyntheticInput::FingerUp(first);
    Frame();
    // One frame more than the lift needs: the finger is still listed in the frame it goes up, and
    // the next touch should begin with an empty list.
    Frame();

    int second = SyntheticInput::FingerDown({300, 300});
    EXPECT_EQ(Frame(), "down ");
    EXPECT_EQ(input->startingPos, Vector2(300, 300));
    // Going down writes only the start position. The current position and the offset still
    // describe the first touch, so a handler of the down event must not read them as the new
    // touch's.
    EXPECT_EQ(input->currentTouchPos, Vector2(20, 10));
    EXPECT_EQ(input->touchOffset, Vector2(10, 0));
    EXPECT_EQ(input->TouchDirection(), Vector2(1, 0));
    SyntheticInput::FingerMove(second, {300, 305});
    EXPECT_EQ(Frame(), "set ");
    // The first set frame brings the positions up to date: (300, 305) minus the start (300, 300).
    EXPECT_EQ(input->touchOffset, Vector2(0, 5));
}

TEST_F(InputManagerTest, OffsetsTooShortToHaveADirectionGiveZero) {
    // Pairs a tiny offset with whether it should yield a direction. A length of 0.00001 is still
    // treated as zero, while 0.0001 is normalized to length 1.
    struct Case {
        Vector2 offset;
        bool hasDirection;
    };
    for (const Case& c :
         {Case{{0.00001f, 0.0f}, false}, Case{{0.000005f, 0.000005f}, false}, Case{{0.0001f, 0.0f}, true}}) {
        // Far from the origin the offset would drown in rounding; near it, tiny offsets stay exact enough.
        int finger = SyntheticInput::FingerDown({0, 0});
        Frame();
        SyntheticInput::FingerMove(finger, c.offset);
        Frame();
        if (c.hasDirection)
            EXPECT_NEAR(input->TouchDirection().Magnitude(), 1.0f, 1e-5f) << c.offset.x;
        else
            EXPECT_EQ(input->TouchDirection(), Vector2(0, 0)) << c.offset.x;
        SyntheticInput::FingerUp(finger);
        // Two frames, one for the lift and one for the finger to leave the list, so that the next
        // case starts a touch of its own.
        Frame();
        Frame();
    }
}

TEST_F(InputManagerTest, OnlyTheFirstListedFingerDrivesTheEvents) {
    int first = SyntheticInput::FingerDown({100, 100});
    Frame();
    int second = SyntheticInput::FingerDown({400, 400});
    EXPECT_EQ(Frame(), "set ") << "a second finger going down is not a new touch";
    // The second finger's movement must not reach the positions, which go on following the first.
    SyntheticInput::FingerMove(second, {450, 450});
    Frame();
    EXPECT_EQ(input->startingPos, Vector2(100, 100));
    EXPECT_EQ(input->currentTouchPos, Vector2(100, 100));

    SyntheticInput::FingerUp(second);
    EXPECT_EQ(Frame(), "set ") << "the second finger's lift is not the touch's";
    SyntheticInput::FingerUp(first);
    EXPECT_EQ(Frame(), "up ");
}

TEST_F(InputManagerTest, InputOffObservesNothingAndHeldTouchResumesFromTheLastStart) {
    int finger = SyntheticInput::FingerDown({100, 100});
    Frame();
    Frame();
    input->InputPermission(false);
    EXPECT_FALSE(input->canGetInput);

    SyntheticInput::FingerMove(finger, {130, 140});
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(input->currentTouchPos, Vector2(100, 100));
    EXPECT_EQ(input->touchOffset, Vector2(0, 0));

    SyntheticInput::FingerUp(finger);
    // Two frames pass with input off, so the finger has left the list by the time the next one
    // goes down and the lift is lost for good.
    EXPECT_EQ(Frame(), "") << "a lift while input is off is never reported";
    EXPECT_EQ(Frame(), "");
    EXPECT_TRUE(input->isAnyFingerTouching) << "left as the last processed frame had it";

    int other = SyntheticInput::FingerDown({500, 500});
    EXPECT_EQ(Frame(), "");
    SyntheticInput::FingerMove(other, {503, 504});
    Frame();
    input->InputPermission(true);
    // The other finger went down unobserved and is already held, so it raises set and not down.
    // The start is still (100, 100), hence the offset (503, 504) - (100, 100) = (403, 404).
    EXPECT_EQ(Frame(), "set ");
    EXPECT_EQ(input->startingPos, Vector2(100, 100));
    EXPECT_EQ(input->touchOffset, Vector2(403, 404));
}

TEST_F(InputManagerTest, EventsWithoutSubscribersDoNothing) {
    // Removes the fixture's own recorders, so the empty text below shows that nobody was called
    // while the start position was still tracked.
    input->OnTouchDown.Clear();
    input->OnTouchSet.Clear();
    input->OnTouchUp.Clear();
    SyntheticInput::Tap({1, 1});
    Frames(3);
    EXPECT_EQ(events, "");
    EXPECT_EQ(input->startingPos, Vector2(1, 1));
}

} // namespace
