/*
 * Checks how fed key and mouse events become the state that game code asks for in each frame.
 * Events wait until Frames runs a frame, which turns everything fed since the last one into down,
 * held and up. SyntheticInput also supplies the release by itself, one frame after the press.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/Input.h"
#include "input/InputModule.h"
#include "input/SyntheticInput.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class InputTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallInputModule();
    }
    /// (down, held, up) of a key in the current frame.
    static std::vector<bool> KeyState(KeyCode key) {
        return {Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)};
    }
};

TEST_F(InputTest, KeyGoesDownOnceThenIsHeldThenUp) {
    Input::FeedKey(KeyCode::F4, true);
    Frames(1);
    EXPECT_EQ(KeyState(KeyCode::F4), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(Input::AnyKeyDown());
    Frames(1);
    EXPECT_EQ(KeyState(KeyCode::F4), (std::vector<bool>{false, true, false}));
    // The key is still held here, so AnyKeyDown reports fresh presses only.
    EXPECT_FALSE(Input::AnyKeyDown());
    Input::FeedKey(KeyCode::F4, false);
    Frames(1);
    EXPECT_EQ(KeyState(KeyCode::F4), (std::vector<bool>{false, false, true}));
    Frames(1);
    EXPECT_EQ(KeyState(KeyCode::F4), (std::vector<bool>{false, false, false}));
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesIsNotLost) {
    Input::FeedKey(KeyCode::KeypadPlus, true);
    Input::FeedKey(KeyCode::KeypadPlus, false);
    Frames(1);
    // Both edges show in the same frame while held is already false. Code that only polls GetKey
    // does not see such a quick press.
    EXPECT_EQ(KeyState(KeyCode::KeypadPlus), (std::vector<bool>{true, false, true}));
}

TEST_F(InputTest, SyntheticPressIsDownForOneFrameOnly) {
    // Both presses come before the same frame and have to show up in it together.
    SyntheticInput::PressKey(KeyCode::LeftControl);
    SyntheticInput::PressKey(KeyCode::F1);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftControl));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    Frames(1);
    // The test feeds no release; it comes from the synthetic press.
    EXPECT_EQ(KeyState(KeyCode::F1), (std::vector<bool>{false, false, true}));
    Frames(1);
    EXPECT_EQ(KeyState(KeyCode::F1), (std::vector<bool>{false, false, false}));
}

TEST_F(InputTest, MiddleButtonClickAndPointerPosition) {
    SyntheticInput::Click({320, 240}, MouseButton::Middle);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Middle));
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(Input::MousePosition(), Vector2(320, 240));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Middle));
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Middle));
}

TEST_F(InputTest, NothingChangesUntilTheInputPhase) {
    Input::FeedKey(KeyCode::Space, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // The key was never released, so only the reset can have cleared it.
    ResetEngine();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

} // namespace
} // namespace eng
