/*
 * Drives the debug manager with synthetic key presses over engine frames and reads its flags and
 * the quit request. Debug mode starts on, is switched by Control and F1 going down together, and
 * decides whether the invincibility key has an effect. The keys can be replaced from scene data.
 */
#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/DebugManager.h"
#include "core/Lifecycle.h"
#include "core/SceneObject.h"
#include "data/LoadError.h"
#include "input/SyntheticInput.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_Core::DebugManager;

namespace {

class DebugManagerTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        debug = &SceneObject::Create("Debug").AddComponent<DebugManager>();
    }
    // Keys that go down together in one frame (and up in the next).
    static void Press(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys)
            SyntheticInput::PressKey(key);
        // The first frame sees the keys go down and the second sees them up, so a later press
        // counts as new.
        Frames(2);
    }
    // Owned by its scene object; it must not be used once that object is destroyed.
    DebugManager* debug = nullptr;
};

TEST_F(DebugManagerTest, DebugModeTogglesOnlyWhenControlAndTheKeyGoDownInOneFrame) {
    EXPECT_TRUE(debug->IsDebugMode());
    Press({KeyCode::F1});
    EXPECT_TRUE(debug->IsDebugMode());
    SyntheticInput::HoldKey(KeyCode::LeftControl);
    // These frames use up the moment in which Control goes down, leaving it merely held when F1
    // comes.
    Frames(2);
    Press({KeyCode::F1}); // Control held from an earlier frame
    EXPECT_TRUE(debug->IsDebugMode());
    SyntheticInput::ReleaseKey(KeyCode::LeftControl);
    Frames(1);
    Press({KeyCode::LeftControl, KeyCode::F1});
    EXPECT_FALSE(debug->IsDebugMode());

    // Out of debug mode only quit and the toggle work.
    Press({KeyCode::F2});
    EXPECT_FALSE(debug->invincible);
    Press({KeyCode::F12});
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetQuit(); // the frame loop runs no frames once a quit is asked for
    Press({KeyCode::LeftControl, KeyCode::F1});
    EXPECT_TRUE(debug->IsDebugMode());
}

TEST_F(DebugManagerTest, InvincibilityTogglesInDebugModeAndKeysComeFromSceneData) {
    Press({KeyCode::F2});
    EXPECT_TRUE(debug->invincible);
    Press({KeyCode::F2});
    EXPECT_FALSE(debug->invincible);

    // The default manager goes first, so the presses below are answered by the custom one alone.
    DestroyImmediate(debug->GetSceneObject());
    auto& custom = *Build(R"({"objects": [{"name": "Debug2", "components": [
        {"type": "Kestrum::_Core::DebugManager", "fields": {"invincibilityKey": "I"}}]}]})")
                        .GetComponent<DebugManager>();
    // The scene replaced F2 with I, so the old key must now do nothing.
    Press({KeyCode::F2});
    EXPECT_FALSE(custom.invincible);
    Press({KeyCode::I});
    EXPECT_TRUE(custom.invincible);
    // An unknown key name makes the load fail; it does not fall back to the default key.
    EXPECT_THROW(Build(R"({"objects": [{"name": "Bad", "components": [
        {"type": "Kestrum::_Core::DebugManager", "fields": {"exitKey": "NoSuchKey"}}]}]})"),
                 LoadError);
}

} // namespace
