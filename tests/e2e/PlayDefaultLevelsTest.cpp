#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "AutoplayBot.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "data/SettingsStore.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "support/GameFixture.h"
#include "support/TempSettings.h"
#include "surface/ProgressHandler.h"

using namespace eng;

namespace {

// The real game scene and the default catalogue, played by the bot through the touch input, headless, with
// fixed frame times.
class PlayDefaultLevelsTest : public eng::testing::GameTest {
protected:
    static constexpr float FrameTime = 1.0f / 30.0f;

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(UseShippedAssets()) << "VANTO_SOURCE_DIR is not set";
    }
    void TearDown() override {
        ResetEngine();
        AssetStore::Clear();
        Screen::SetSize(1280, 720);
        GameTest::TearDown();
    }

    // Plays until the bot has finished `levels` levels (swaps included) or `seconds` of game time have passed.
    void Play(int levels, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / FrameTime) && bot.LevelsCompleted() < levels; ++frame) {
            bot.BeforeFrame(FrameTime);
            FrameLoop::RunFrame(FrameTime);
            Watch();
        }
    }
    // Listens to each new level's progress measure, and counts the level copies in the scene.
    void Watch() {
        Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
        SceneObject* current = catalogue ? catalogue->CurrentLevel() : nullptr;
        if (current && current != watched) {
            watched = current;
            reports.emplace_back();
            kinds.push_back(current->Name());
            if (Level* level = current->GetComponent<Level>(); level && level->progressHandler)
                // The level being left keeps reporting through its fade-out, so each list is its own level's.
                level->progressHandler->OnProgressChanged.Subscribe(
                    [this, list = reports.size() - 1](float progress) { reports[list].push_back(progress); });
        }
        int copies = 0;
        for (Transform* root : SceneManager::ActiveScene().Roots())
            if (root->GetSceneObject().GetComponent<Level>()) ++copies;
        mostCopies = std::max(mostCopies, copies);
    }

    eng::testing::TempSettings settings;
    app::AutoplayBot bot;
    SceneObject* watched = nullptr;
    std::vector<std::vector<float>> reports;
    std::vector<std::string> kinds;
    int mostCopies = 0;
};

// A deformation level and a paint level, each to the next-level button and through the swap: the progress rises
// to 0.99, the saved index moves on, and the analytics file holds a start and a complete event for each.
TEST_F(PlayDefaultLevelsTest, TheBotFinishesADeformationLevelAndAPaintLevel) {
    ASSERT_TRUE(SceneManager::LoadSceneFileNow(AssetStore::Root() / "Scenes/Game.json"));
    Play(2, 300.0f);
    ASSERT_EQ(bot.LevelsCompleted(), 2);

    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(kinds[0], "Star");
    EXPECT_EQ(kinds[1], "Heart");
    EXPECT_EQ(kinds[2], "Letter");
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(kinds[i]);
        ASSERT_FALSE(reports[i].empty());
        EXPECT_GE(reports[i].back(), 0.99f);
        for (size_t k = 1; k < reports[i].size(); ++k)
            EXPECT_GE(reports[i][k], reports[i][k - 1]) << "report " << k;
    }
    EXPECT_LE(mostCopies, 2);
    EXPECT_EQ(Managers::LevelManager::Instance()->CurrentLevelIndex(), 2);
    settings.Reopen();
    EXPECT_EQ(SettingsStore::Main().GetInt("Level"), 2);

    std::ifstream analytics(settings.Folder() / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(analytics, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    const char* expected[] = {R"("kindName":"start","level":0)", R"("kindName":"complete","level":1)",
                              R"("kindName":"start","level":1)", R"("kindName":"complete","level":2)"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
}

} // namespace
