/*
 * Checks that a lost game is announced once per round and that the scene's reactions to it can be
 * undone. GameStateControl raises an event on a lose and another on a reset; FreezeTime,
 * StopInputs and ReplayButtonCreator answer them without the test calling them directly. The
 * reactions subscribe on their first frame, so a lose has to come after that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/DebugManager.h"
#include "core/Lifecycle.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "game_state/FreezeTime.h"
#include "game_state/GameStateControl.h"
#include "game_state/ReplayButtonCreator.h"
#include "game_state/StopInputs.h"
#include "input_ui/InputManager.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_GameStateControl;

namespace {

class GameStateControlTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        control = &SceneObject::Create("State").AddComponent<GameStateControl>();
    }
    void TearDown() override {
        // The time scale is global, and a lose can leave it at zero, which would stall scaled time
        // in later tests.
        Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }
    GameStateControl* control = nullptr;
};

TEST_F(GameStateControlTest, ALoseCountsOnceUntilAResetAndNotWhileInvincible) {
    // Holds one entry per raise with the flag as the handler saw it, so it checks both the number
    // of raises and their timing.
    std::vector<bool> failedDuringHandler;
    int resets = 0;
    control->OnLosingGame.Subscribe([&] { failedDuringHandler.push_back(control->isPlayerFailed); });
    control->OnResettingResults.Subscribe([&] { ++resets; });

    auto& debug = SceneObject::Create("Debug").AddComponent<Kestrum::_Core::DebugManager>();
    debug.invincible = true;
    // A lose while invincible is dropped whole. It does not use up the round's one lose, as the
    // later call still gets through.
    control->LoseGame();
    EXPECT_TRUE(failedDuringHandler.empty());
    EXPECT_FALSE(control->isPlayerFailed);
    debug.invincible = false;

    control->LoseGame();
    control->LoseGame();
    EXPECT_EQ(failedDuringHandler, std::vector<bool>{false}); // raised once; still "not failed" inside
    EXPECT_TRUE(control->isPlayerFailed);
    control->ResetResults();
    EXPECT_FALSE(control->isPlayerFailed);
    control->ResetResults(); // without a lose before it, still announced
    EXPECT_EQ(resets, 2);
    control->LoseGame();
    EXPECT_EQ(failedDuringHandler.size(), 2u);
}

TEST_F(GameStateControlTest, ReactionsFreezeTimeBlockInputShowTheReplayButtonAndUndoOnReset) {
    auto& input = SceneObject::Create("Input").AddComponent<Kestrum::_Core::InputManager>();
    // Build hands back the Replay object, which starts inactive so that its showing can be put
    // down to the lose.
    SceneObject& replay = Build(R"({"objects": [{"name": "Replay", "active": false},
        {"name": "Reactions", "components": [
            {"type": "Kestrum::_GameStateControl::FreezeTime"},
            {"type": "Kestrum::_GameStateControl::StopInputs"},
            {"type": "Kestrum::_GameStateControl::ReplayButtonCreator",
             "fields": {"replayButton": {"object": "Replay"}}}]}]})");
    Frames(1); // first frame: the reactions subscribe
    // Starting from 0.5 shows what the reset does: it sets the scale to 1 and does not restore the
    // value from before the lose.
    Time::SetTimeScale(0.5f);
    control->LoseGame();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(input.canGetInput);
    EXPECT_TRUE(replay.ActiveSelf());
    control->ResetResults();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(input.canGetInput);
    EXPECT_FALSE(replay.ActiveSelf());

    // A destroyed reaction no longer answers.
    DestroyImmediate(*SceneManager::ActiveScene().FindRoot("Reactions"));
    // The reset above cleared the failed flag, so this lose really is announced and the unchanged
    // state means that nobody answered.
    control->LoseGame();
    EXPECT_FALSE(replay.ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

} // namespace
