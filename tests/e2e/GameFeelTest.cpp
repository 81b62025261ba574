#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AutoplayBot.h"
#include "audio/Audio.h"
#include "core/CurrencyManager.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "data/SettingsStore.h"
#include "input/SyntheticInput.h"
#include "input_ui/HudHints.h"
#include "input_ui/Joystick.h"
#include "input_ui/LevelReward.h"
#include "input_ui/SettingsPanel.h"
#include "input_ui/UIManager.h"
#include "managers/FeedbackManager.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "platform/Vibration.h"
#include "support/GameFixture.h"
#include "support/TempSettings.h"
#include "ui/Text.h"

using namespace eng;

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kUnderNode = true;
#else
constexpr bool kUnderNode = false;
#endif

// The real game scene, headless, with the player's taps and drags made through the touch kit.
class GameFeelTest : public eng::testing::GameTest {
protected:
    static constexpr float FrameTime = 1.0f / 30.0f;

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(UseShippedAssets()) << "VANTO_SOURCE_DIR is not set";
        Vibration::ResetCounts();
        // SDL's dummy driver: a real SDL2_mixer output that plays into nothing, in real time.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Audio::Start();
        // Under node the web build has no audio at all: there the checks of what plays are left out.
        ASSERT_TRUE(kUnderNode || Sounding());
        Start();
    }
    void TearDown() override {
        ResetEngine();
        Audio::Shutdown();
        unsetenv("SDL_AUDIODRIVER");
        AssetStore::Clear();
        Screen::SetSize(1280, 720);
        GameTest::TearDown();
    }

    // A run of the game: the scene loaded afresh on the same data folder, and the start screen faded in.
    void Start() {
        ASSERT_TRUE(SceneManager::LoadSceneFileNow(AssetStore::Root() / "Scenes/Game.json"));
        Run(0.8f);
    }
    void Restart() {
        ResetEngine();
        settings.Reopen();
        Start();
    }
    static void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FrameTime + 0.5f); ++i)
            FrameLoop::RunFrame(FrameTime);
    }
    static SceneObject* Find(const char* path) { return SceneManager::ActiveScene().Find(path); }
    static void Tap(const char* path) {
        SceneObject* widget = Find(path);
        ASSERT_NE(widget, nullptr) << path;
        SyntheticInput::Tap(app::AutoplayBot::CentreOf(*widget));
        Run(0.1f);
    }
    static std::string TextOf(const char* path) {
        SceneObject* o = Find(path);
        Text* text = o ? o->GetComponent<Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    static bool Sounding() { return Audio::Output() == AudioOutput::Device; }
    // How many voices play this clip (by file name) and are not fading out. The device runs in real time while
    // the frames here run faster, so this is asked of loops only: a one-shot may be over or not.
    static int Playing(const std::string& clip) {
        int n = 0;
        for (const VoiceInfo& v : Audio::MainMixer().Voices())
            if (v.clip.ends_with(clip) && !v.stopping) ++n;
        return n;
    }
    // The id of the last voice started (0 for none), and how many voices of a clip started after `mark`.
    static int LastStart() {
        const auto starts = Audio::MainMixer().RecentStarts();
        return starts.empty() ? 0 : starts.back().id;
    }
    static int StartedSince(int mark, const std::string& clip) {
        int n = 0;
        for (const VoiceInfo& v : Audio::MainMixer().RecentStarts())
            if (v.id > mark && v.clip.ends_with(clip)) ++n;
        return n;
    }
    static void ClickNextLevel() {
        Kestrum::UIManager* ui = Kestrum::UIManager::Instance();
        ui->nextLevelButton->Enable(true);
        ui->nextLevelButton->button->Click();
    }
    static Vector3 PlayerPosition() { return Find("Player")->GetTransform().Position(); }

    eng::testing::TempSettings settings;
};

// The gear opens the panel (the game holds still meanwhile); its switches mute the mixer's groups at once and are
// still off in the next run, which reads them back from the settings file.
TEST_F(GameFeelTest, TheSettingsPanelSwitchesSoundAndKeepsItAcrossARestart) {
    auto* panel = SceneManager::FindFirstObjectOfType<Kestrum::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Find("Canvas/Settings")->ActiveSelf());
    Tap("Canvas/Gear");
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_TRUE(Find("Canvas/Settings")->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    Tap("Canvas/Settings/Box/Sound");
    Tap("Canvas/Settings/Box/Vibration");
    EXPECT_EQ(TextOf("Canvas/Settings/Box/Sound/Label"), "SOUND: OFF");
    EXPECT_EQ(TextOf("Canvas/Settings/Box/Music/Label"), "MUSIC: ON");
    EXPECT_EQ(TextOf("Canvas/Settings/Box/Vibration/Label"), "VIBRATION: OFF");
    EXPECT_TRUE(Audio::MainMixer().GroupMuted(SoundGroup::Sound));
    EXPECT_FALSE(Audio::MainMixer().GroupMuted(SoundGroup::Music));
    if (Sounding()) {
        ASSERT_FALSE(Audio::MainMixer().RecentStarts().empty());
        EXPECT_EQ(Audio::MainMixer().RecentStarts().back().groupVolume, 0) << "the last tap's sound went out silent";
    }
    // The game below gets no taps while the panel is open.
    Tap("Canvas/Start");
    EXPECT_TRUE(Find("Canvas/Start")->ActiveSelf()) << "the start button was pressed through the panel";
    Tap("Canvas/Settings/Box/Close");
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(Find("Canvas/Settings")->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    Restart();
    // The restart built a new panel; the old one is gone.
    panel = SceneManager::FindFirstObjectOfType<Kestrum::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Audio::MainMixer().GroupMuted(SoundGroup::Sound));
    EXPECT_FALSE(Audio::MainMixer().GroupMuted(SoundGroup::Music));
    Tap("Canvas/Gear");
    EXPECT_EQ(TextOf("Canvas/Settings/Box/Sound/Label"), "SOUND: OFF");
    EXPECT_EQ(TextOf("Canvas/Settings/Box/Vibration/Label"), "VIBRATION: OFF");
    Tap("Canvas/Settings/Box/Sound");
    EXPECT_FALSE(Audio::MainMixer().GroupMuted(SoundGroup::Sound));
    // A tap on the dimmed screen beside the panel closes it too.
    SyntheticInput::Tap(Vector2(20, 150));
    Run(0.1f);
    EXPECT_FALSE(panel->IsOpen());
    settings.Reopen();
    EXPECT_EQ(SettingsStore::Main().GetInt("SoundOn"), 1);
    EXPECT_EQ(SettingsStore::Main().GetInt("VibrationOn"), 0);
}

// The next-level request pays the coins once (a second press during the fade pays nothing), shows the title and
// bursts the confetti, plays its sound and asks for the strong pulse; the pieces all go back to their pool, and
// the coins are there in the next run.
TEST_F(GameFeelTest, TheRewardPaysCoinsOnceKeepsThemAndReturnsTheConfettiToItsPool) {
    auto* reward = SceneManager::FindFirstObjectOfType<Kestrum::LevelReward>();
    ASSERT_NE(reward, nullptr);
    const int coins = reward->coinsPerLevel;
    EXPECT_EQ(TextOf("Canvas/Coins/Count"), "0");
    Tap("Canvas/Start");
    const int pulses = Vibration::RequestCount();

    const int mark = LastStart();
    ClickNextLevel();
    ClickNextLevel();
    EXPECT_EQ(reward->Coins(), reward->coinsPerLevel);
    EXPECT_EQ(Kestrum::_Core::CurrencyManager::I()->resource, reward->coinsPerLevel);
    EXPECT_EQ(TextOf("Canvas/Coins/Count"), std::to_string(reward->coinsPerLevel));
    EXPECT_TRUE(Find("Canvas/Reward/Title")->ActiveSelf());
    EXPECT_EQ(Find("Canvas/Reward/Confetti")->GetTransform().ChildCount(), reward->confettiCount);
    if (Sounding()) {
        EXPECT_EQ(StartedSince(mark, "complete.wav"), 1);
    }
    EXPECT_EQ(Vibration::RequestCount(), pulses + 1);
    EXPECT_EQ(Vibration::LastPulse(), 70);

    Run(0.5f);
    EXPECT_GT(Find("Canvas/Reward/Title")->GetTransform().LocalScale().x, 0.9f) << "the pop has played";
    Run(2.0f);
    ASSERT_NE(reward->Pool(), nullptr);
    EXPECT_EQ(reward->Pool()->WaitingCount(), static_cast<size_t>(reward->confettiCount));
    EXPECT_FALSE(Find("Canvas/Reward/Title")->ActiveSelf()) << "hidden once the new level is in";
    EXPECT_EQ(TextOf("Canvas/Level"), "LEVEL 2");

    // The next burst takes its pieces from the pool instead of making new ones.
    Run(0.8f);
    Tap("Canvas/Start");
    ClickNextLevel();
    EXPECT_EQ(reward->Pool()->WaitingCount(), 0u);
    EXPECT_EQ(reward->Coins(), 2 * reward->coinsPerLevel);

    Restart();
    EXPECT_EQ(TextOf("Canvas/Coins/Count"), std::to_string(2 * coins));
    EXPECT_EQ(Kestrum::_Core::CurrencyManager::I()->resource, 2 * coins);
}

// What plays follows the level cycle: the group's music from the start, a tap on the button, the paint loop only
// while painting (with light pulses, rate-limited), the chime once at the next-level threshold.
TEST_F(GameFeelTest, SoundsAndPulsesFollowTheLevelCycle) {
    if (Sounding()) {
        EXPECT_EQ(Playing("music_meadow.wav"), 1);
    }
    for (const VoiceInfo& v : Audio::MainMixer().Voices())
        EXPECT_TRUE(v.group != SoundGroup::Music || v.loop) << v.clip;
    int mark = LastStart();
    Tap("Canvas/Start");
    if (Sounding()) {
        EXPECT_EQ(StartedSince(mark, "tap.wav"), 1);
    }
    if (Sounding()) {
        EXPECT_EQ(Playing("paint_loop.wav"), 0);
    }

    const int pulses = Vibration::RequestCount();
    const Vector2 from(195, 300);
    const int finger = SyntheticInput::FingerDown(from);
    Run(0.1f);
    SyntheticInput::FingerMove(finger, from + Vector2(0, 80));
    Run(2.0f);
    if (Sounding()) {
        EXPECT_EQ(Playing("paint_loop.wav"), 1);
    }
    const int painting = Vibration::RequestCount() - pulses;
    EXPECT_GE(painting, 2);
    EXPECT_LE(painting, 9) << "at most one pulse a quarter second";
    SyntheticInput::FingerUp(finger);
    Run(1.0f);
    if (Sounding()) {
        EXPECT_EQ(Playing("paint_loop.wav"), 0);
    }

    auto* feedback = SceneManager::FindFirstObjectOfType<Managers::FeedbackManager>();
    ASSERT_NE(feedback, nullptr);
    auto* level = Managers::LevelManager::Instance()->CurrentLevel()->GetComponent<::Level>();
    mark = LastStart();
    level->progressHandler->OnProgressChanged.Raise(0.995f);
    level->progressHandler->OnProgressChanged.Raise(1.0f);
    if (Sounding()) {
        EXPECT_EQ(StartedSince(mark, "ready.wav"), 1);
    }

    // The swap into the second group brings its own music in while the first group's fades; the whoosh plays as
    // the new level comes in.
    const int firstGroup = static_cast<int>(Managers::LevelManager::Instance()->levelGroups[0].levels.size());
    for (int i = 0; i < firstGroup; ++i) {
        mark = LastStart();
        Managers::GameManager::Instance()->SkipLevelButtonClicked();
        Run(1.1f);
        if (Sounding()) {
            EXPECT_EQ(StartedSince(mark, "whoosh.wav"), 1) << i;
        }
        Run(1.2f);
    }
    EXPECT_EQ(Managers::LevelManager::Instance()->CurrentLevelIndex(), firstGroup);
    if (Sounding()) {
        EXPECT_EQ(Playing("music_dusk.wav"), 1);
    }
    if (Sounding()) {
        EXPECT_EQ(Playing("music_meadow.wav"), 0);
    }
    Run(1.0f);
    // One-shots may still be sounding in real time; of what goes on by itself, only the music is left.
    int loops = 0;
    for (const VoiceInfo& v : Audio::MainMixer().Voices())
        if (v.loop && !v.stopping) ++loops;
    EXPECT_EQ(loops, 1) << "only the music is left";
}

// The hint shows on the first level, goes at the first drag, and comes back when the player has left a level
// untouched for a few seconds before making any progress on it.
TEST_F(GameFeelTest, TheHintShowsUntilTheFirstDragAndReturnsWhenIdle) {
    auto* hints = SceneManager::FindFirstObjectOfType<Kestrum::HudHints>();
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(TextOf("Canvas/Level"), "LEVEL 1");
    EXPECT_FALSE(hints->HintShown()) << "not on the start screen";
    Tap("Canvas/Start");
    EXPECT_TRUE(hints->HintShown());
    const Vector3 fingerHome = Find("Canvas/Hint/Finger")->GetTransform().LocalPosition();
    Run(0.5f);
    EXPECT_NE(Find("Canvas/Hint/Finger")->GetTransform().LocalPosition(), fingerHome) << "the finger slides";

    const int finger = SyntheticInput::FingerDown(Vector2(195, 300));
    Run(0.1f);
    SyntheticInput::FingerMove(finger, Vector2(195, 380));
    Run(0.3f);
    EXPECT_FALSE(hints->HintShown());
    EXPECT_TRUE(hints->Dragged());
    SyntheticInput::FingerUp(finger);
    Run(0.2f);

    // A fresh copy of the level, left alone, brings the hint back (it starts above 0 %: the tools at rest cover the
    // vertices crowded under the character); once the player has made progress, idling does not.
    Managers::GameManager::Instance()->RestartButtonClicked();
    Run(2.5f);
    Tap("Canvas/Start");
    EXPECT_FALSE(hints->HintShown()) << "the player has dragged before";
    Run(hints->idleSeconds - 1.0f);
    EXPECT_FALSE(hints->HintShown());
    Run(1.5f);
    EXPECT_TRUE(hints->HintShown());

    const int again = SyntheticInput::FingerDown(Vector2(195, 300));
    Run(0.1f);
    SyntheticInput::FingerMove(again, Vector2(195, 390));
    Run(1.5f);
    SyntheticInput::FingerUp(again);
    EXPECT_FALSE(hints->HintShown());
    Run(hints->idleSeconds + 1.0f);
    EXPECT_FALSE(hints->HintShown()) << "the level has moved on";
}

// The level number runs on over the catalogue's repeats: after the last of its thirty levels comes level 31, and
// it stays 31 in the next run.
TEST_F(GameFeelTest, TheLevelNumberCountsOnOverTheCatalogueRepeats) {
    SettingsStore::Main().SetInt("Level", 29);
    Restart();
    EXPECT_EQ(TextOf("Canvas/Level"), "LEVEL 30");
    Tap("Canvas/Start");
    ClickNextLevel();
    Run(2.5f);
    EXPECT_EQ(SettingsStore::Main().GetInt("Level"), 0);
    EXPECT_EQ(TextOf("Canvas/Level"), "LEVEL 31");
    Restart();
    EXPECT_EQ(TextOf("Canvas/Level"), "LEVEL 31");
}

// A finger that goes down and moves within the same frame (a quick flick) steers from where it went down: the
// joystick centres there and the character drives.
TEST_F(GameFeelTest, AFlickWithinOneFrameStillDrivesTheCharacter) {
    Tap("Canvas/Start");
    Run(0.5f);
    const Vector3 before = PlayerPosition();
    const Vector2 down(195, 300);
    const int finger = SyntheticInput::FingerDown(down);
    SyntheticInput::FingerMove(finger, down + Vector2(0, 90));
    FrameLoop::RunFrame(FrameTime);
    auto* input = Kestrum::_Core::InputManager::I();
    EXPECT_EQ(input->startingPos, down);
    EXPECT_EQ(Find("Canvas/JoystickBase")->GetTransform().Position().x, down.x);
    Run(0.6f);
    EXPECT_GT(Kestrum::Joystick::I()->CurrentInput().Magnitude(), 0.99f);
    EXPECT_GT((PlayerPosition() - before).Magnitude(), 0.3f);
    SyntheticInput::FingerUp(finger);
}

} // namespace
