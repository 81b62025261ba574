#include <gtest/gtest.h>

#include <cstdlib>

#include "core/FrameLoop.h"
#include "platform/Window.h"

namespace eng {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        // SDL's dummy video driver has no OpenGL: opening a window on it fails the way a broken setup does.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        ResetEngine();
    }
};

TEST_F(WindowTest, AFailedOpenSaysWhyAndLeavesNothingOpen) {
    Window window;
    EXPECT_FALSE(window.Open());
    EXPECT_FALSE(window.IsOpen());
    EXPECT_FALSE(window.Error().empty());
    EXPECT_EQ(window.DrawableWidth(), 0);
    EXPECT_FALSE(window.SetSwapInterval(1));
    window.SwapBuffers(); // harmless without a window
    window.Close();
    // A second attempt starts from scratch and fails the same way.
    EXPECT_FALSE(window.Open());
    EXPECT_FALSE(window.Error().empty());
}

} // namespace
} // namespace eng
