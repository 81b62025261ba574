/*
 * Checks that releasing held input, as on a loss of focus, ends held keys and buttons like a
 * normal release. Input is fed first and a frame is run before its state is read, both for the
 * presses and for the releases.
 */
#include <gtest/gtest.h>

#include "core/FrameLoop.h"
#include "input/Input.h"
#include "input/InputModule.h"
#include "platform/EventPump.h"

namespace eng {
namespace {

class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        InstallInputModule();
    }
    void TearDown() override { ResetEngine(); }
};

TEST_F(EventPumpTest, LosingTheFocusLetsGoOfHeldKeysAndButtons) {
    Input::FeedKey(KeyCode::LeftControl, true);
    Input::FeedKey(KeyCode::W, true);
    Input::FeedMouseButton(MouseButton::Right, true);
    FrameLoop::RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(Input::GetKey(KeyCode::W));

    EventPump::ReleaseHeldInput();
    FrameLoop::RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // The release must also appear as a key-up in that frame, so code waiting for the key to be
    // let go is notified.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Right));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A)) << "keys that were not down stay untouched";
}

} // namespace
} // namespace eng
