/*
 * Plays the level cycle on a test scene: first frame, start, progress, swap to another level, and
 * the ways a load can fail. A swap request loads the new copy inactive and saves its index at
 * once, then fades the screen out; at the end of the fade-out the old level is closed, the new one
 * is checked and activated, and the screen fades back in. The tests click buttons or call the game
 * manager, run 20 ms frames and read the screen, settings, analytics and a listener's events. A
 * saved level has to be in place before the first frame.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "camera/CamController.h"
#include "core/Application.h"
#include "core/FrameLoop.h"
#include "core/Log.h"
#include "data/SettingsStore.h"
#include "framework/VantoBehaviour.h"
#include "physics/Physics.h"
#include "player/PlayerMovement.h"
#include "support/GameFixture.h"
#include "support/LevelCycleScene.h"

using namespace eng;
using eng::testing::LevelCycleScene;

namespace {

// Hears every level event, in order.
class Listener : public Vanto::VantoBehaviour {
public:
    // Grows from the moment the listener is created and is not cleared, so an expected list covers
    // exactly what was heard since Listen.
    std::vector<std::string> heard;
    void OnLevelInitialized() override { heard.push_back("initialized"); }
    void OnLevelStarted() override { heard.push_back("started"); }
    void OnLevelFinished(bool success) override { heard.push_back(success ? "finished well" : "finished badly"); }
    void OnLevelClosed() override { heard.push_back("closed"); }
};

class GameManagerTest : public eng::testing::GameTest {
protected:
    // Frames of 20 ms that go on after a quit request, so what follows a failure can be watched.
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            FrameLoop::RunFrame(0.02f);
    }
    // Runs until the screen fade has finished (a one-second fade takes about 51 frames of 20 ms).
    static void RunFade() { Run(55); }
    // OutGame is expected on the start screen, once the next-level button is up and after a
    // finish; InGame is expected while playing.
    static std::string ActiveCameraTag() { return Kestrum::_CameraSystem::CamController::I()->ActiveMethod()->tag; }
    static void ClickStart() { LevelCycleScene::StartButton().GetComponent<Button>()->Click(); }
    static void ClickNext() { LevelCycleScene::NextButton().GetComponent<Button>()->Click(); }
    // A test that expects the first frame's initialized event loads the scene itself and calls
    // this before Run(1), because after Start that event has already gone out.
    Listener& Listen() { return SceneObject::Create("Listener").AddComponent<Listener>(); }
    // Loads the scene (which replaces whatever the test made before) and runs its first frame.
    void Start(const std::string& gameManagerFields = {}) {
        ASSERT_TRUE(scene.Load(gameManagerFields));
        Run(1);
    }

    // Two groups, of 2 and 1 levels: indices 0 and 1 are Level0 and Level1, index 2 is Level2, and
    // the step after it wraps to 0.
    LevelCycleScene scene{{2, 1}};
};

TEST_F(GameManagerTest, FirstFrameSetsUpTheSavedLevelAndShowsTheStartScreen) {
    SettingsStore::Main().SetInt("Level", 2);
    ASSERT_TRUE(scene.Load());
    Listener& listener = Listen();
    Run(1);
    auto copies = LevelCycleScene::LevelCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->Name(), "Level2");
    EXPECT_TRUE(copies[0]->ActiveSelf());
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevelIndex(), 2);
    EXPECT_EQ(LevelCycleScene::ThePlayer().GetTransform().Position(), Vector3(0, 4.05f, 0));
    EXPECT_TRUE(LevelCycleScene::StartButton().ActiveSelf());
    EXPECT_FALSE(LevelCycleScene::NextButton().ActiveSelf());
    EXPECT_FALSE(LevelCycleScene::FillContainer().ActiveSelf());
    EXPECT_EQ(ActiveCameraTag(), "OutGame");
    EXPECT_FALSE(LevelCycleScene::ThePlayer().Movement()->Enabled());
    EXPECT_TRUE(Physics::ReuseCollisionCallbacks());
    EXPECT_FALSE(Physics::AutoSyncTransforms());
    EXPECT_EQ(listener.heard, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(scene.Analytics().empty());
    EXPECT_EQ(LevelCycleScene::Game().ActiveLevel(), nullptr) << "set only by swap requests";

    // The screen fades in from covered over half a second.
    EXPECT_GT(LevelCycleScene::FadeAlpha(), 0.9f);
    // Half a second is 25 frames of 20 ms, so 30 leave a little room.
    Run(30);
    EXPECT_EQ(LevelCycleScene::FadeAlpha(), 0.0f);
}

TEST_F(GameManagerTest, StartButtonStartsTheLevelAndReportsItsIndex) {
    Start();
    Listener& listener = Listen();
    // A leftover fill of 0.7 lets the check below prove that the start resets the bar, which might
    // otherwise just be at 0 already.
    LevelCycleScene::FillBar().SetFillAmount(0.7f);
    ClickStart();
    EXPECT_EQ(listener.heard, std::vector<std::string>{"started"});
    EXPECT_TRUE(LevelCycleScene::FillContainer().ActiveSelf());
    EXPECT_EQ(LevelCycleScene::FillBar().FillAmount(), 0.0f);
    EXPECT_EQ(LevelCycleScene::Percent().text, "0%");
    EXPECT_TRUE(LevelCycleScene::ThePlayer().Movement()->Enabled());
    EXPECT_EQ(ActiveCameraTag(), "InGame");
    EXPECT_FALSE(LevelCycleScene::StartButton().ActiveSelf());
    EXPECT_FALSE(LevelCycleScene::NextButton().ActiveSelf());
    ASSERT_EQ(scene.Analytics().size(), 1u);
    EXPECT_EQ(scene.Analytics()[0].kind, ProgressKind::Start);
    EXPECT_EQ(scene.Analytics()[0].level, 0) << "fresh install";
    EXPECT_EQ(scene.Analytics()[0].name, "");
    EXPECT_EQ(scene.Analytics()[0].details, "");
}

TEST_F(GameManagerTest, ProgressDrivesTheFillBarThePercentAndTheNextLevelButton) {
    Start();
    ClickStart();
    struct Case {
        float progress;
        const char* text;
        float fill;
        bool next;
    };
    // The cases run in order on one level and build on each other. The button comes up at 0.99 and
    // not at 0.98, and the later 0.5 moves the bar back while button and camera stay as they are.
    // The label rounds up, so a bar at 0.004 reads 1%.
    for (Case c : {Case{0.3f, "31%", 0.3f, false}, Case{0.29f, "29%", 0.29f, false}, Case{0.57f, "57%", 0.57f, false},
                   Case{-0.1f, "0%", 0.0f, false}, Case{0.004f, "1%", 0.004f, false}, Case{0.98f, "98%", 0.98f, false},
                   Case{0.99f, "99%", 0.99f, true}, Case{0.5f, "50%", 0.5f, true}, // nothing hides the button again
                   Case{1.5f, "100%", 1.0f, true}}) {
        SCOPED_TRACE(c.progress);
        LevelCycleScene::Progress().Report(c.progress);
        EXPECT_EQ(LevelCycleScene::Percent().text, c.text);
        EXPECT_FLOAT_EQ(LevelCycleScene::FillBar().FillAmount(), c.fill);
        EXPECT_EQ(LevelCycleScene::NextButton().ActiveSelf(), c.next);
        // From the button on, the overview shows the finished model whole.
        EXPECT_EQ(ActiveCameraTag(), c.next ? "OutGame" : "InGame");
    }
    LevelCycleScene::Game().RestartButtonClicked();
    RunFade();
    EXPECT_FALSE(LevelCycleScene::NextButton().ActiveSelf()) << "the next level initialized hides it";
    ClickStart();
    EXPECT_EQ(ActiveCameraTag(), "InGame") << "the next level started drives with the close camera again";
    LevelCycleScene::Progress().Report(0.991f);
    EXPECT_EQ(LevelCycleScene::Percent().text, "100%");
    EXPECT_TRUE(LevelCycleScene::NextButton().ActiveSelf());
}

TEST_F(GameManagerTest, NextLevelSwapsBehindAOneSecondFadeAndReportsTheNewIndex) {
    Start();
    ClickStart();
    // Lets the opening fade-in finish, so the fade measured later starts from a clear screen.
    Run(30);
    // This Ref turns false once the object is destroyed, which is how the test sees the old copy
    // go.
    Ref<SceneObject> old(LevelCycleScene::Catalogue().CurrentLevel());
    Listener& listener = Listen();
    LevelCycleScene::Progress().Report(1.0f);
    ClickNext();

    // Entry 0 is the start and entry 1 the completion. The completion carries the index of the
    // level being loaded, 0 + 1 = 1, not of the one just finished.
    ASSERT_EQ(scene.Analytics().size(), 2u);
    EXPECT_EQ(scene.Analytics()[1].kind, ProgressKind::Complete);
    EXPECT_EQ(scene.Analytics()[1].level, 1);
    EXPECT_EQ(SettingsStore::Main().GetInt("Level"), 1) << "saved before the fade-out ends";
    Ref<SceneObject> loaded(LevelCycleScene::Game().ActiveLevel());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name(), "Level1");
    EXPECT_FALSE(loaded->ActiveSelf());

    Run(45); // most of the fade-out: the old level still plays, controls as they were
    EXPECT_GT(LevelCycleScene::FadeAlpha(), 0.8f);
    EXPECT_TRUE(old->ActiveSelf());
    EXPECT_TRUE(LevelCycleScene::ThePlayer().Movement()->Enabled());
    EXPECT_TRUE(listener.heard.empty());

    // Together with the 45 frames above this makes 2 s: the swap falls about 6 frames in and the
    // rest goes to the fade-in, so alpha is checked against a bound and not against 0.
    RunFade();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"closed", "initialized"}));
    EXPECT_FALSE(old) << "the old copy is retired";
    EXPECT_TRUE(loaded->ActiveSelf());
    EXPECT_EQ(LevelCycleScene::LevelCopies().size(), 1u);
    EXPECT_TRUE(LevelCycleScene::StartButton().ActiveSelf());
    EXPECT_FALSE(LevelCycleScene::ThePlayer().Movement()->Enabled());
    EXPECT_EQ(ActiveCameraTag(), "OutGame");
    EXPECT_LT(LevelCycleScene::FadeAlpha(), 0.2f) << "fading back in";
    RunFade();
    EXPECT_EQ(LevelCycleScene::FadeAlpha(), 0.0f);

    // On the last level, next wraps to the first and says so.
    LevelCycleScene::Game().NextLevelButtonClicked();
    // One RunFade ends shortly after the fade-out, and the next request is already accepted then,
    // so a swap counts as over before the fade-in has finished.
    RunFade();
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevelIndex(), 2);
    LevelCycleScene::Game().NextLevelButtonClicked();
    // 2 + 1 = 3 is past the last of the three levels and wraps to 0, and the report carries the
    // wrapped index.
    EXPECT_EQ(scene.Analytics().back().level, 0);
    RunFade();
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevel()->Name(), "Level0");
}

TEST_F(GameManagerTest, SwapRequestsDuringASwapAreIgnored) {
    Start();
    ClickStart();
    LevelCycleScene::Progress().Report(1.0f);
    ClickNext();
    // 10 frames are well inside the fade-out. Had one of the requests below been taken up, it
    // would have moved the index away from 1, loaded another copy or, for the second click,
    // reported another completion.
    Run(10);
    ClickNext(); // a double tap
    LevelCycleScene::Game().RestartButtonClicked();
    LevelCycleScene::Game().SkipLevelButtonClicked();
    LevelCycleScene::Game().LoadPreviousLevel();
    EXPECT_TRUE(LevelCycleScene::Game().IsSwapping());
    RunFade();
    RunFade();
    EXPECT_FALSE(LevelCycleScene::Game().IsSwapping());
    EXPECT_EQ(scene.Analytics().size(), 2u) << "one completion";
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevelIndex(), 1);
    auto copies = LevelCycleScene::LevelCopies();
    ASSERT_EQ(copies.size(), 1u) << "the playing copy was retired, nothing else is left";
    EXPECT_EQ(copies[0]->Name(), "Level1");

    // Once the swap is over, requests are heard again.
    LevelCycleScene::Game().SkipLevelButtonClicked();
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevelIndex(), 2);
    EXPECT_EQ(scene.Analytics().size(), 2u) << "skipping reports nothing";
}

TEST_F(GameManagerTest, RestartKeepsTheIndexAndPlaysAFreshCopy) {
    SettingsStore::Main().SetInt("Level", 1);
    Start();
    // Both copies are called Level1, so this Ref is what tells the old one from the fresh one.
    Ref<SceneObject> first(LevelCycleScene::Catalogue().CurrentLevel());
    LevelCycleScene::Game().RestartButtonClicked();
    RunFade();
    EXPECT_FALSE(first);
    ASSERT_EQ(LevelCycleScene::LevelCopies().size(), 1u);
    EXPECT_EQ(LevelCycleScene::LevelCopies()[0]->Name(), "Level1");
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevelIndex(), 1);
    EXPECT_EQ(SettingsStore::Main().GetInt("Level"), 1);
    EXPECT_TRUE(scene.Analytics().empty());
}

TEST_F(GameManagerTest, ASwapWhoseLoadFailedStopsAfterLevelClosed) {
    Start();
    ClickStart();
    Ref<SceneObject> playing(LevelCycleScene::Catalogue().CurrentLevel());
    Listener& listener = Listen();
    LogCapture log;
    LevelCycleScene::Game().LoadPreviousLevel(); // index -1: no group covers it
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Level -1 could not be found"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Level could not be found. Exiting..."), 1);
    // 110 frames would cover a whole fade-out and fade-in. The listener hears closed at the end of
    // the fade-out, and then the swap stops: nothing is initialized, retired or faded back in.
    RunFade();
    RunFade();
    EXPECT_EQ(listener.heard, std::vector<std::string>{"closed"});
    EXPECT_EQ(log.Count(LogLevel::Warning, "Level could not initialized"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "nothing touched the missing level";
    EXPECT_TRUE(playing) << "the playing copy was not retired";
    EXPECT_EQ(LevelCycleScene::FadeAlpha(), 1.0f) << "no fade-in";
}

TEST_F(GameManagerTest, ASwappedInLevelThatFailsItsCheckLeavesTheOldOneInPlay) {
    // Written before the scene is loaded. The level still builds, so the load succeeds and the
    // failure comes later, when the swap checks it after the fade-out.
    scene.WriteLevel("Level1", R"("playerStartPoint": {"object": "LEVEL/Start"})"); // no progress handler
    Start();
    ClickStart();
    Ref<SceneObject> playing(LevelCycleScene::Catalogue().CurrentLevel());
    Listener& listener = Listen();
    LogCapture log;
    LevelCycleScene::Game().NextLevelButtonClicked();
    Ref<SceneObject> loaded(LevelCycleScene::Game().ActiveLevel());
    RunFade();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Level could not initialized"), 1);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"closed"});
    EXPECT_TRUE(playing->ActiveSelf());
    EXPECT_FALSE(loaded) << "the copy that failed is retired";
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevel(), playing.Get());
    EXPECT_TRUE(LevelCycleScene::ThePlayer().Movement()->Enabled()) << "controls as they were";
    RunFade();
    EXPECT_EQ(LevelCycleScene::FadeAlpha(), 0.0f) << "the fade-in still runs";

    // The next good swap retires the level that was being played, and only the new one is left.
    LevelCycleScene::Game().NextLevelButtonClicked();
    // Level1 would fail its check again, so the copy picked up here has to be another level.
    Ref<SceneObject> next(LevelCycleScene::Game().ActiveLevel());
    RunFade();
    RunFade();
    EXPECT_FALSE(playing);
    ASSERT_EQ(LevelCycleScene::LevelCopies().size(), 1u);
    EXPECT_EQ(LevelCycleScene::LevelCopies()[0], next.Get());
    EXPECT_TRUE(next->ActiveSelf());
}

TEST_F(GameManagerTest, ASavedLevelThatFailsItsCheckIsStillShownWithoutAMessage) {
    scene.WriteLevel("Level0", R"("progressHandler": {"object": "LEVEL"})"); // no reference points
    LogCapture log(false);
    ASSERT_TRUE(scene.Load());
    Listener& listener = Listen();
    Run(1);
    // A failed check on a swap brings a warning and keeps the old level. On the first frame there
    // is no old level to fall back on, so the level is shown and announced anyway, and the player
    // is just not moved to a start point.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    ASSERT_EQ(LevelCycleScene::LevelCopies().size(), 1u);
    EXPECT_TRUE(LevelCycleScene::LevelCopies()[0]->ActiveSelf());
    EXPECT_EQ(listener.heard, std::vector<std::string>{"initialized"});
    EXPECT_NE(LevelCycleScene::ThePlayer().GetTransform().Position(), Vector3(0, 4.05f, 0)) << "not set up";
    EXPECT_GT(LevelCycleScene::FadeAlpha(), 0.9f);
}

TEST_F(GameManagerTest, ANegativeSavedLevelStartsFromTheFirstAndIsKeptAside) {
    // Never written by the game, but the file is the user's: it must not keep the player out on every launch.
    for (const int saved : {-1, std::numeric_limits<int>::min()}) {
        // Clears what the previous round saved, so each value is judged on its own.
        SettingsStore::Main().DeleteAll();
        SettingsStore::Main().SetInt("Level", saved);
        LogCapture log;
        ASSERT_TRUE(scene.Load());
        Run(1);
        EXPECT_FALSE(Application::QuitRequested()) << saved;
        EXPECT_EQ(log.Count(LogLevel::Warning, "names no level; the game starts from the first level"), 1) << saved;
        ASSERT_EQ(LevelCycleScene::LevelCopies().size(), 1u) << saved;
        EXPECT_EQ(LevelCycleScene::LevelCopies()[0]->Name(), "Level0") << saved;
        // The default of -99 would show up if the key had not been written; 0 therefore means that
        // the first level was saved over the bad value, which is kept under RejectedLevel.
        EXPECT_EQ(SettingsStore::Main().GetInt("Level", -99), 0) << saved;
        EXPECT_EQ(SettingsStore::Main().GetInt("RejectedLevel"), saved) << saved;
        EXPECT_FALSE(LevelCycleScene::Catalogue().LoadFailed());
    }
}

TEST_F(GameManagerTest, APlacedTestLevelIsPlayedWithoutTheCatalogue) {
    scene.WriteLevel("Placed");
    // The placed level sits in the scene as a prefab instance; the game manager points at its Level.
    std::string text = scene.SceneText(R"(, "level": {"object": "Placed"})");
    // The marker is 13 characters long, so the text goes in right after the opening bracket, and
    // its trailing comma joins it to the objects that follow.
    text.insert(text.find("{\"objects\": [") + 13, R"({"prefab": "Levels/Placed.json"},)");
    ASSERT_TRUE(scene.LoadText(text));
    SettingsStore::Main().SetInt("Level", 2);
    Run(1);
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevel(), nullptr);
    EXPECT_EQ(SettingsStore::Main().GetInt("Level"), 2) << "neither read nor written";
    EXPECT_EQ(LevelCycleScene::ThePlayer().GetTransform().Position(), Vector3(0, 4.05f, 0));
    EXPECT_TRUE(LevelCycleScene::StartButton().ActiveSelf());
    ClickStart();
    // The catalogue has loaded nothing, so the index is still 0 and the saved 2 is not reported.
    EXPECT_EQ(scene.Analytics().back().level, 0);
    LevelCycleScene::Game().NextLevelButtonClicked();
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevelIndex(), 1);
    RunFade();
    EXPECT_NE(LevelCycleScene::Find("Placed"), nullptr) << "the catalogue never retires the placed level";
}

TEST_F(GameManagerTest, LevelFinishedTurnsToTheOutOfGameCameraAndTellsEveryone) {
    Start();
    ClickStart();
    Listener& listener = Listen();
    LevelCycleScene::Game().LevelFinished(true);
    EXPECT_EQ(ActiveCameraTag(), "OutGame");
    LevelCycleScene::Game().LevelFinished(false);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"finished well", "finished badly"}));
}

TEST_F(GameManagerTest, ResettingTheSettingsStartsTheNextRunAtTheFirstLevel) {
    SettingsStore::Main().SetInt("Level", 2);
    SettingsStore::Main().SetInt("CompletedLevels", 5);
    Start();
    LevelCycleScene::Game().ResetSettings();
    // Reads the store from disk again, so the check covers what was written and not just what
    // memory holds.
    scene.settings.Reopen();
    EXPECT_FALSE(SettingsStore::Main().HasKey("Level"));
    EXPECT_FALSE(SettingsStore::Main().HasKey("CompletedLevels"));
    EXPECT_EQ(LevelCycleScene::Catalogue().Level(), 0);
}

} // namespace
