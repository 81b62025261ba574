#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/FrameLoop.h"
#include "core/Log.h"
#include "core/Time.h"
#include "data/SettingsStore.h"
#include "framework/VantoBehaviour.h"
#include "input/SyntheticInput.h"
#include "input_ui/Joystick.h"
#include "player/PlayerSurfaceDetector.h"
#include "support/GameFixture.h"
#include "support/LevelCycleScene.h"
#include "ui/RectTransform.h"

using namespace eng;
using eng::testing::LevelCycleScene;

namespace {

// Notes the frame of every level initialized it hears.
class InitializedFrames : public Vanto::VantoBehaviour {
public:
    std::vector<int> frames;
    void OnLevelInitialized() override { frames.push_back(Time::FrameCount()); }
};

class LevelCycleTest : public eng::testing::GameTest {
protected:
    static constexpr float FrameTime = 0.02f;
    static void Run(int frames) { Frames(frames, FrameTime); }
    // Runs frames until `done` holds (at most `limit`); returns how many ran.
    template <class Done>
    static int RunUntil(Done done, int limit = 200) {
        int frames = 0;
        while (!done() && frames < limit) {
            Run(1);
            ++frames;
        }
        return frames;
    }
    static Vector3 PlayerPosition() { return LevelCycleScene::ThePlayer().GetTransform().Position(); }

    LevelCycleScene scene{{2, 1}};
};

// The whole level cycle through the real input path: touches on the buttons and on the joystick, with the
// player driving around the sphere, and the saved level picked up by the next run.
TEST_F(LevelCycleTest, StartDriveAroundTheSphereSwapToTheNextLevelAndResumeThereNextRun) {
    ASSERT_TRUE(scene.Load());
    InitializedFrames& initialized = SceneObject::Create("Watcher").AddComponent<InitializedFrames>();
    Run(30); // the start screen, faded in
    ASSERT_EQ(initialized.frames.size(), 1u);
    EXPECT_EQ(LevelCycleScene::FadeAlpha(), 0.0f);
    ASSERT_TRUE(LevelCycleScene::StartButton().ActiveSelf());

    // A tap on the start button starts level 0.
    SyntheticInput::Tap(LevelCycleScene::StartButtonAt);
    Run(3);
    ASSERT_EQ(scene.Analytics().size(), 1u);
    EXPECT_EQ(scene.Analytics()[0].kind, ProgressKind::Start);
    EXPECT_EQ(scene.Analytics()[0].level, 0);
    EXPECT_FALSE(LevelCycleScene::StartButton().ActiveSelf());
    EXPECT_TRUE(LevelCycleScene::FillContainer().ActiveSelf());

    // A finger held and dragged to the right steers the joystick to full right.
    const Vector2 down(600, 420);
    int finger = SyntheticInput::FingerDown(down);
    Run(1);
    SyntheticInput::FingerMove(finger, down + Vector2(60, 0));
    Run(1);
    const Kestrum::Joystick& joystick = *Kestrum::Joystick::I();
    EXPECT_TRUE(joystick.IsInputActive());
    EXPECT_LT((joystick.CurrentInput() - Vector2(1, 0)).Magnitude(), 1e-5f);
    SceneObject& base = *LevelCycleScene::Find("Canvas/JoystickBase");
    EXPECT_TRUE(base.ActiveSelf());
    EXPECT_EQ(base.GetTransform().Position(), Vector3(down.x, down.y, 0));
    EXPECT_EQ(LevelCycleScene::Find("Canvas/JoystickBase/Knob")->GetTransform().LocalPosition(), Vector3(50, 0, 0));

    // Screen-right with the camera looking along +z takes the player down the sphere's right side, over its
    // underside upside down, up the left side and back over the top, on the surface all the way.
    const Vector3 center = LevelCycleScene::SphereCenter;
    float lowest = PlayerPosition().y, farthestOff = 0.0f, mostUpsideDown = 1.0f;
    bool passedLeftSide = false, backOnTop = false;
    for (int frame = 0; frame < 400 && !backOnTop; ++frame) {
        Run(1);
        const Vector3 p = PlayerPosition();
        farthestOff = std::max(farthestOff, std::abs(Vector3::Distance(p, center) - LevelCycleScene::SphereRadius));
        lowest = std::min(lowest, p.y);
        mostUpsideDown = std::min(mostUpsideDown, LevelCycleScene::ThePlayer().GetTransform().Up().y);
        if (p.x < center.x - 0.9f) passedLeftSide = true;
        if (passedLeftSide && p.y > center.y + 0.95f) backOnTop = true;
    }
    EXPECT_TRUE(backOnTop) << "went all the way round; last at " << PlayerPosition();
    EXPECT_LT(lowest, center.y - 0.95f) << "over the underside";
    EXPECT_LT(mostUpsideDown, -0.95f) << "upside down at the bottom";
    EXPECT_LT(farthestOff, 0.02f) << "never left the surface";
    EXPECT_LT(std::abs(PlayerPosition().z), 0.05f) << "kept to the circle screen-right draws";
    SyntheticInput::FingerUp(finger);
    Run(1);
    EXPECT_FALSE(joystick.IsInputActive());
    EXPECT_FALSE(base.ActiveSelf());

    // The level reports its progress; the next-level button shows at 0.99.
    LevelCycleScene::Progress().Report(0.98f);
    EXPECT_FALSE(LevelCycleScene::NextButton().ActiveSelf());
    EXPECT_EQ(LevelCycleScene::Percent().text, "98%");
    LevelCycleScene::Progress().Report(0.99f);
    EXPECT_TRUE(LevelCycleScene::NextButton().ActiveSelf());
    Ref<SceneObject> first(LevelCycleScene::Catalogue().CurrentLevel());

    // A tap on it swaps the level behind a one-second fade out and a one-second fade in.
    SyntheticInput::Tap(LevelCycleScene::NextButtonAt);
    const int tappedAt = Time::FrameCount();
    RunUntil([&] { return scene.Analytics().size() == 2; }, 5);
    ASSERT_EQ(scene.Analytics().size(), 2u);
    const int clickedAt = Time::FrameCount();
    EXPECT_EQ(scene.Analytics()[1].kind, ProgressKind::Complete);
    EXPECT_EQ(scene.Analytics()[1].level, 1);
    EXPECT_EQ(SettingsStore::Main().GetInt("Level"), 1);
    EXPECT_LE(clickedAt - tappedAt, 2);

    RunUntil([&] { return initialized.frames.size() == 2; }, 100);
    ASSERT_EQ(initialized.frames.size(), 2u);
    EXPECT_NEAR((initialized.frames[1] - clickedAt) * FrameTime, 1.0f, 0.05f) << "fade out";
    EXPECT_GT(LevelCycleScene::FadeAlpha(), 0.95f) << "covered while the levels swap (the fade-in has begun)";
    const int swappedAt = Time::FrameCount();
    RunUntil([] { return LevelCycleScene::FadeAlpha() == 0.0f; }, 100);
    EXPECT_NEAR((Time::FrameCount() - swappedAt) * FrameTime, 1.0f, 0.05f) << "fade in";
    EXPECT_FALSE(first);
    ASSERT_EQ(LevelCycleScene::LevelCopies().size(), 1u);
    EXPECT_EQ(LevelCycleScene::LevelCopies()[0]->Name(), "Level1");
    EXPECT_TRUE(LevelCycleScene::StartButton().ActiveSelf());
    EXPECT_FALSE(LevelCycleScene::NextButton().ActiveSelf());
    EXPECT_EQ(PlayerPosition(), Vector3(0, 4.05f, 0)) << "back at the new level's start point";

    // The settings file on disk holds the new level; a new run on the same data folder resumes there.
    scene.settings.Reopen();
    EXPECT_EQ(SettingsStore::Main().GetInt("Level"), 1);
    ResetEngine();
    ASSERT_TRUE(scene.Load());
    Run(30);
    EXPECT_EQ(LevelCycleScene::Catalogue().CurrentLevelIndex(), 1);
    ASSERT_EQ(LevelCycleScene::LevelCopies().size(), 1u);
    EXPECT_EQ(LevelCycleScene::LevelCopies()[0]->Name(), "Level1");
    SyntheticInput::Tap(LevelCycleScene::StartButtonAt);
    Run(3);
    ASSERT_EQ(scene.Analytics().size(), 1u);
    EXPECT_EQ(scene.Analytics()[0].level, 1);
}

} // namespace
