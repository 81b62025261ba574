/*
 * Checks the translation of SDL events into the engine's keys, mouse buttons and fingers. Each
 * test fills in an SDL_Event by hand, passes it to SdlInput::Feed, runs a frame to commit it and
 * then reads Input or Touches. SDL measures y from the top and the engine from the bottom, so the
 * expected positions are flipped, and they depend on the 800 by 600 screen set by the fixture.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "core/Screen.h"
#include "input/Input.h"
#include "input/InputModule.h"
#include "input/SdlInput.h"
#include "input/Touches.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class SdlInputTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallInputModule();
        Screen::SetSize(800, 600);
    }
    void TearDown() override {
        // Puts the size back so that later tests do not run with 800 by 600.
        Screen::SetSize(1280, 720);
        EngineTest::TearDown();
    }
    // x and y are fractions of the window from 0 to 1, with y going down. The default touch id is
    // an ordinary device, unlike SDL's reserved id for touches made from the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(SdlInputTest, TouchCoordinatesBecomePixelsFromTheBottomLeft) {
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 42, 0.25f, 0.25f));
    Frames(1);
    ASSERT_EQ(Touches::Count(), 1);
    // x is 0.25 * 800 = 200 and y is (1 - 0.25) * 600 = 450. At the release below, y = 1 is the
    // bottom edge and becomes 0.
    EXPECT_EQ(Touches::List()[0].position, Vector2(200, 450));
    SdlInput::Feed(Finger(SDL_FINGERUP, 42, 0.5f, 1.0f));
    Frames(1);
    EXPECT_TRUE(Touches::List()[0].wentUp);
    EXPECT_EQ(Touches::List()[0].position, Vector2(400, 0));
}

TEST_F(SdlInputTest, MadeUpEventsAreNotCountedTwice) {
    // SDL can turn mouse input into touches and touches into mouse clicks, and marks them with
    // these reserved ids. Both have to be dropped, or one press would count as two.
    SdlInput::Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.which = SDL_TOUCH_MOUSEID;
    click.button.button = SDL_BUTTON_LEFT;
    SdlInput::Feed(click);
    Frames(1);
    EXPECT_EQ(Touches::Count(), 0);
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
}

TEST_F(SdlInputTest, MouseInWindowPointsIsScaledToDrawablePixels) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 0;
    SdlInput::Feed(press, 400, 300);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    // A 400 by 300 window on 800 by 600 pixels scales by 2, measured at the centre of the point: x
    // is (100 + 0.5) * 2 = 201 and y is 600 - (0 + 0.5) * 2 = 599.
    EXPECT_EQ(Input::MousePosition(), Vector2(201, 599));
    // The left button also counts as a finger.
    ASSERT_EQ(Touches::Count(), 1);
}

// A finger (or the mouse) that goes down and moves before the frame commits keeps where it went down apart from
// where it got to, so a quick flick is not taken for a finger that went down at its end.
TEST_F(SdlInputTest, ADownAndAMoveInOneFrameKeepTheDownPosition) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 500;
    SDL_Event drag{};
    drag.type = SDL_MOUSEMOTION;
    drag.motion.x = 180;
    drag.motion.y = 420;
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        Vector2 down, now;
    };
    // The touch goes down at 0.25 * 800 = 200 and (1 - 0.5) * 600 = 300. The mouse is taken at the
    // centre of its point: x is 100 + 0.5 and y is 600 - 500.5 = 99.5.
    const Case cases[] = {
        {"touch",
         {Finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f), Finger(SDL_FINGERMOTION, 3, 0.5f, 0.25f)},
         {200, 300},
         {400, 450}},
        {"mouse", {press, drag}, {100.5f, 99.5f}, {180.5f, 179.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the finger left by the case before, which would otherwise be listed first. The
        // module and the screen size are then set up again as in SetUp.
        ResetEngine();
        InstallInputModule();
        Screen::SetSize(800, 600);
        for (const SDL_Event& e : c.events)
            SdlInput::Feed(e, 800, 600);
        Frames(1);
        ASSERT_EQ(Touches::Count(), 1);
        // The namespace is needed because the fixture's own Finger function hides the type of that
        // name.
        const eng::Finger& f = Touches::List()[0];
        EXPECT_TRUE(f.wentDown);
        EXPECT_EQ(f.downPosition, c.down);
        EXPECT_EQ(f.position, c.now);
    }
}

TEST_F(SdlInputTest, KeysTranslateAndRepeatsAreIgnored) {
    EXPECT_EQ(SdlInput::TranslateKey(SDLK_q), KeyCode::Q);
    EXPECT_EQ(SdlInput::TranslateKey(SDLK_7), KeyCode::Alpha7);
    EXPECT_EQ(SdlInput::TranslateKey(SDLK_KP_PLUS), KeyCode::KeypadPlus);
    EXPECT_EQ(SdlInput::TranslateKey(SDLK_F12), KeyCode::F12);
    // A key without a counterpart becomes None.
    EXPECT_EQ(SdlInput::TranslateKey(SDLK_MUTE), KeyCode::None);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F2;
    SdlInput::Feed(key);
    // The second frame uses up the press, so a GetKeyDown after the next event could only come
    // from the repeat.
    Frames(2);
    key.key.repeat = 1;
    SdlInput::Feed(key);
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F2));
    EXPECT_TRUE(Input::GetKey(KeyCode::F2));
}

} // namespace
} // namespace eng
