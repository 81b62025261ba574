/*
 * Drives the runner scene from its first tap through landing, running, falling and replay, then
 * checks framing and the start hint at two window shapes. Taps and clicks are queued through
 * SyntheticInput and take effect as Frames runs the game, so a test sends input, advances frames
 * and then reads the result from the singletons and the active scene. RunUntil covers moments
 * whose exact frame is not fixed, with a frame limit that turns a stuck run into a failure. The
 * asset root, build list and time scale are shared state that outlives a test, which is why the
 * fixture puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "game_state/GameStateControl.h"
#include "input/SyntheticInput.h"
#include "input_ui/InputManager.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "runner/PlayerMovement.h"
#include "runner/PlayerStates.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_GameStateControl::GameStateControl;
using Kestrum::_Player::PlayerMovement;
using Kestrum::_Player::PlayerStates;

namespace {

// The runner demo as it ships: the real scene file, driven by synthetic taps.
class RunnerDemoTest : public eng::testing::GameTest {
protected:
    // The root has to be set before the load, because the build list holds a path relative to the
    // assets folder. With a single entry in the list, index 0 is the runner scene in both tests.
    // Without the environment variable the assets are looked for under the working directory.
    void SetUp() override {
        GameTest::SetUp();
        const char* source = std::getenv("VANTO_SOURCE_DIR");
        _previousRoot = AssetStore::Root();
        AssetStore::SetRoot(std::filesystem::path(source ? source : ".") / "Assets");
        SceneManager::SetBuildList({"Scenes/RunnerDemo.json"});
        ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    }
    void TearDown() override {
        // A lost run leaves the time scale at 0, and a test may end in that state; resetting it
        // keeps the next test from starting frozen.
        Time::SetTimeScale(1.0f);
        GameTest::TearDown();
        SceneManager::SetBuildList({});
        AssetStore::Clear();
        AssetStore::SetRoot(_previousRoot);
    }
    // Runs frames until `done` holds, at most `limit`; returns whether it did.
    template <class Condition>
    static bool RunUntil(Condition done, int limit) {
        // The condition is tested before each frame, so one that already holds costs no frame. A
        // limit of 10 means at most 10 frames and 11 checks, the last one after the final frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1, 1.0f / 60.0f);
        }
        return done();
    }
    std::filesystem::path _previousRoot;
};

TEST_F(RunnerDemoTest, ATapStartsTheRunTheRunnerLandsRunsFallsLosesAndTheReplayUndoesIt) {
    Frames(5, 1.0f / 60.0f);
    PlayerMovement* runner = PlayerMovement::I();
    ASSERT_NE(runner, nullptr);
    EXPECT_FALSE(GameStateControl::I()->isStartInputPressed);

    SyntheticInput::Tap({300, 300});
    ASSERT_TRUE(RunUntil([] { return GameStateControl::I()->isStartInputPressed; }, 10));
    ASSERT_TRUE(RunUntil([runner] { return runner->isGrounded; }, 120)) << "lands on the first platform";
    EXPECT_EQ(PlayerStates::I()->CurrentState(), PlayerStates::States::Run);
    // 600 frames at 1/60 s give the runner ten seconds to pass z = 14.
    ASSERT_TRUE(RunUntil([runner] { return runner->GetTransform().Position().z > 14; }, 600)) << "runs on";
    ASSERT_TRUE(RunUntil([] { return GameStateControl::I()->isPlayerFailed; }, 1200)) << "falls into the pit";

    SceneObject* replay = SceneManager::ActiveScene().Find("Canvas/Replay");
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(replay->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Kestrum::_Core::InputManager::I()->canGetInput);

    // The replay button is a real button: a click in the middle of the screen presses it.
    SyntheticInput::Click({Screen::Width() / 2.0f, Screen::Height() / 2.0f});
    // The game is frozen at time scale 0 here, yet frames still have to run for the click to be
    // handled.
    Frames(3, 1.0f / 60.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The singletons are fetched again from here on, since the replay brings a new copy of the
    // scene and the earlier runner pointer belongs to the old one.
    ASSERT_NE(GameStateControl::I(), nullptr);
    EXPECT_FALSE(GameStateControl::I()->isPlayerFailed);
    EXPECT_FALSE(GameStateControl::I()->isStartInputPressed) << "a fresh copy of the scene waits for a tap";
    EXPECT_FALSE(SceneManager::ActiveScene().Find("Canvas/Replay")->ActiveSelf());
    EXPECT_LT(PlayerMovement::I()->GetTransform().Position().z, 1.0f);
}

// Whatever the window's shape, the camera keeps the runner on screen, and the hint goes once the run has started.
TEST_F(RunnerDemoTest, TheRunnerStaysOnScreenAtAnyWindowShapeAndTheHintHidesOnceRunning) {
    const std::pair<int, int> sizes[] = {{390, 844}, {1280, 720}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The size is set before the scene loads, so each pass starts with the new shape, first
        // portrait and then landscape.
        Screen::SetSize(width, height);
        ASSERT_TRUE(SceneManager::LoadSceneNow(0));
        Frames(5, 1.0f / 60.0f);
        SceneObject* hint = SceneManager::ActiveScene().Find("Canvas/Hint");
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->ActiveSelf());
        SyntheticInput::Tap({20, 20});
        ASSERT_TRUE(RunUntil([] { return GameStateControl::I()->isStartInputPressed; }, 10));
        EXPECT_FALSE(hint->ActiveSelf());
        PlayerMovement* runner = PlayerMovement::I();
        // Samples the position every half second for up to four seconds (8 × 30 frames), stopping
        // early if the runner falls.
        for (int step = 0; step < 8; ++step) {
            Frames(30, 1.0f / 60.0f);
            if (GameStateControl::I()->isPlayerFailed) break;
            const Vector3 onScreen = Camera::Main()->WorldToScreenPoint(runner->GetTransform().Position());
            EXPECT_GT(onScreen.x, 0.0f) << "at z " << runner->GetTransform().Position().z;
            EXPECT_LT(onScreen.x, static_cast<float>(width)) << "at z " << runner->GetTransform().Position().z;
        }
    }
}

} // namespace
