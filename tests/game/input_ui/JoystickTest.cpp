/*
 * Checks the on-screen joystick: how a drag becomes a knob position and an input value, and how
 * the base follows the touch. Input flows from synthetic fingers through InputManager's events to
 * the joystick, which moves two objects given to it in scene data. The joystick subscribes on its
 * first frame, so a frame must pass after it is built and before a finger goes down. The last test
 * leaves InputManager out to cover a scene without touch input.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/SceneLoader.h"
#include "input/SyntheticInput.h"
#include "input_ui/InputManager.h"
#include "input_ui/Joystick.h"
#include "support/GameFixture.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

using namespace eng;
using Kestrum::Joystick;
using Kestrum::_Core::InputManager;

namespace {

// The HUD as a level designer sets it up: touch input, and a joystick whose base (hidden) and knob sit on an
// overlay canvas, configured through scene data.
constexpr const char* JoystickScene = R"({"objects": [
  {"name": "Input", "components": [{"type": "Kestrum::_Core::InputManager"}]},
  {"name": "HUD", "components": [{"type": "Canvas"},
     {"type": "Kestrum::Joystick", "fields": {"joystickParent": {"object": "HUD/Base"},
                                              "joystick": {"object": "HUD/Base/Knob"}, "maxJoystickRadius": 50}}],
   "children": [{"name": "Base", "active": false, "components": [{"type": "RectTransform"}],
                 "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]}]}
]})";

class JoystickTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto roots = SceneLoader::Build(SceneManager::ActiveScene(), Json::parse(JoystickScene), "hud.json");
        // The two roots are Input and HUD; the base and the knob are children of HUD and are
        // looked up by path below.
        ASSERT_EQ(roots.size(), 2u);
        joystick = Joystick::I();
        ASSERT_NE(joystick, nullptr);
        base = SceneManager::ActiveScene().Find("HUD/Base");
        knob = SceneManager::ActiveScene().Find("HUD/Base/Knob");
        ASSERT_TRUE(base && knob);
        Frames(1); // the joystick subscribes at its first frame
    }

    /// Puts a finger down at `start` and holds it at `start + offset` for a frame.
    int Drag(Vector2 start, Vector2 offset) {
        // Down and move get a frame each, because the first frame only raises the touch's start
        // and the offset arrives with the next one. The finger is left down, and its id is
        // returned so that the caller can move or lift it.
        int finger = SyntheticInput::FingerDown(start);
        Frames(1);
        SyntheticInput::FingerMove(finger, start + offset);
        Frames(1);
        return finger;
    }

    Joystick* joystick = nullptr;
    SceneObject* base = nullptr;
    SceneObject* knob = nullptr;
};

// An offset of the finger from its start, with the knob's local position and the input it should
// produce at a radius of 50.
struct DragCase {
    Vector2 offset;
    Vector3 knob;
    Vector2 input;
};

class JoystickDrag : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, KnobStopsAtTheRimAndInputReachesOneThere) {
    const DragCase& c = GetParam();
    // For (60, 80) the length is 100, twice the radius, so the knob is pulled back to (30, 40) and
    // the input is that over 50, or (0.6, 0.8). Inside the rim the knob sits right at the offset.
    Drag({400, 300}, c.offset);
    EXPECT_TRUE(joystick->IsInputActive());
    Vector3 knobAt = knob->GetTransform().LocalPosition();
    EXPECT_NEAR(knobAt.x, c.knob.x, 1e-4f);
    EXPECT_NEAR(knobAt.y, c.knob.y, 1e-4f);
    EXPECT_EQ(knobAt.z, 0.0f);
    EXPECT_NEAR(joystick->CurrentInput().x, c.input.x, 1e-6f);
    EXPECT_NEAR(joystick->CurrentInput().y, c.input.y, 1e-6f);
}

// The cases cover the inside, the exact rim (30, 40 has length 50), points far outside, negative
// axes and no movement, where there is no direction to normalize.
INSTANTIATE_TEST_SUITE_P(
    Radius50, JoystickDrag,
    ::testing::Values(DragCase{{30, 40}, {30, 40, 0}, {0.6f, 0.8f}}, DragCase{{60, 80}, {30, 40, 0}, {0.6f, 0.8f}},
                      DragCase{{25, 0}, {25, 0, 0}, {0.5f, 0}}, DragCase{{50, 0}, {50, 0, 0}, {1, 0}},
                      DragCase{{0, -50}, {0, -50, 0}, {0, -1}}, DragCase{{-300, 0}, {-50, 0, 0}, {-1, 0}},
                      DragCase{{0, 0}, {0, 0, 0}, {0, 0}}));

TEST_F(JoystickTest, BaseShowsUnderTheFingerAndHidesWhenItLifts) {
    EXPECT_FALSE(base->ActiveSelf());
    int finger = SyntheticInput::FingerDown({120, 80});
    Frames(1);
    EXPECT_TRUE(base->ActiveSelf());
    // The touch's screen position is used directly as the base's position.
    EXPECT_EQ(base->GetTransform().Position(), Vector3(120, 80, 0));
    EXPECT_TRUE(joystick->IsInputActive());
    // The joystick is active from the down frame on, but its input stays zero until the finger has
    // moved, so active does not mean that there is any input.
    EXPECT_EQ(joystick->CurrentInput(), Vector2(0, 0));

    SyntheticInput::FingerMove(finger, {150, 120});
    Frames(1);
    EXPECT_EQ(joystick->StartPosition(), Vector2(120, 80));
    EXPECT_EQ(joystick->CurrentPosition(), Vector2(150, 120));
    EXPECT_EQ(joystick->CurrentOffset(), Vector2(30, 40));
    EXPECT_NEAR(joystick->TouchDirection().x, 0.6f, 1e-6f);
    EXPECT_EQ(base->GetTransform().Position(), Vector3(120, 80, 0)) << "the base stays where the touch went down";

    SyntheticInput::FingerUp(finger);
    Frames(1);
    EXPECT_FALSE(base->ActiveSelf());
    // Lifting clears the input as well as the active flag, so a reader that looks at the input
    // alone also comes to rest.
    EXPECT_FALSE(joystick->IsInputActive());
    EXPECT_EQ(joystick->CurrentInput(), Vector2(0, 0));
}

TEST_F(JoystickTest, SecondTouchMovesTheBaseAndRecentresTheKnob) {
    // Leaves the knob 40 to the right of its centre, so the new touch has something to reset.
    int finger = Drag({100, 100}, {40, 0});
    SyntheticInput::FingerUp(finger);
    Frames(1);

    SyntheticInput::FingerDown({600, 500});
    Frames(1);
    EXPECT_TRUE(base->ActiveSelf());
    EXPECT_EQ(base->GetTransform().Position(), Vector3(600, 500, 0));
    EXPECT_EQ(knob->GetTransform().LocalPosition(), Vector3(0, 0, 0));
    // With a local position of zero the knob lands on the base's new place, which shows that it
    // moves along as its child.
    EXPECT_EQ(knob->GetTransform().Position(), Vector3(600, 500, 0));
}

TEST_F(JoystickTest, KeepsItsStateWhileTouchInputIsOff) {
    int finger = Drag({100, 100}, {25, 0});
    // From here the joystick hears no events, neither the move nor the lift.
    InputManager::I()->InputPermission(false);
    SyntheticInput::FingerMove(finger, {100, 150});
    Frames(1);
    SyntheticInput::FingerUp(finger);
    Frames(2);
    EXPECT_TRUE(joystick->IsInputActive());
    // Still 25 / 50 from the last event it heard, and the base stays visible although the finger
    // is gone.
    EXPECT_EQ(joystick->CurrentInput(), Vector2(0.5f, 0));
    EXPECT_TRUE(base->ActiveSelf());
}

TEST_F(JoystickTest, RadiusOfZeroGivesFullInputInTheFingersDirectionNotNaN) {
    // No joystickParent is given here, so the joystick also has to work without a base to show or
    // hide.
    auto document = Json::parse(R"({"objects": [{"name": "Stick", "components": [{"type": "Kestrum::Joystick",
        "fields": {"joystick": {"object": "Stick/Knob"}, "maxJoystickRadius": 0}}],
        "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]}]})");
    // Removes the HUD so that I() can return the new joystick, while the Input object stays in
    // place. The fixture's joystick, base and knob pointers are stale from here on, so the test
    // looks up its own.
    Destroy(joystick->GetSceneObject());
    Frames(1);
    SceneLoader::Build(SceneManager::ActiveScene(), document, "stick.json");
    Frames(1);
    Joystick* flat = Joystick::I();
    ASSERT_NE(flat, nullptr);
    int finger = Drag({100, 100}, {0, 0});
    // A zero offset over a zero radius is the case that would divide 0 by 0.
    EXPECT_EQ(flat->CurrentInput(), Vector2(0, 0));
    SyntheticInput::FingerMove(finger, {97, 104});
    Frames(1);
    // The offset is (-3, 4) with length 5. The input is its plain direction, while the knob cannot
    // leave the centre because the rim has no width.
    EXPECT_NEAR(flat->CurrentInput().x, -0.6f, 1e-6f);
    EXPECT_NEAR(flat->CurrentInput().y, 0.8f, 1e-6f);
    EXPECT_EQ(SceneManager::ActiveScene().Find("Stick/Knob")->GetTransform().LocalPosition(), Vector3(0, 0, 0));
}

using JoystickAlone = eng::testing::GameTest;

TEST_F(JoystickAlone, WithoutTouchInputWarnsOnceAndStaysIdle) {
    LogCapture log(true);
    Joystick& joystick = SceneObject::Create("Stick").AddComponent<Joystick>();
    Frames(3);
    // Three frames ran, so a count of 1 shows that the warning is not repeated every frame.
    EXPECT_EQ(log.Count(LogLevel::Warning, "found no touch input"), 1);
    EXPECT_FALSE(joystick.IsInputActive());
    EXPECT_EQ(joystick.StartPosition(), Vector2(0, 0));
}

} // namespace
