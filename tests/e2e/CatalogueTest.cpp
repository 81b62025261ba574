#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AutoplayBot.h"
#include "LevelFigures.h"
#include "RunReport.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "data/SettingsStore.h"
#include "managers/LevelManager.h"
#include "support/GameFixture.h"
#include "support/TempSettings.h"

using namespace eng;

namespace {

// The default catalogue played headless by the bot from its first level, as `vanto --autoplay` plays it, with the
// run report taking each finished level's figures.
class CatalogueTest : public eng::testing::ShippedGameTest {
protected:
    static constexpr float FrameTime = 1.0f / 30.0f;

    // Plays until `levels` levels are finished (at most `seconds` of game time each); the report's results.
    std::vector<app::RunReport::Result> Play(int levels, app::AutoplayBot::Style style, float seconds = 150.0f,
                                             float frameTime = FrameTime) {
        app::AutoplayBot bot;
        bot.SetStyle(style);
        app::RunReport report(false, std::getenv("CATALOGUE_PRINT") != nullptr);
        const int frames = static_cast<int>(seconds * static_cast<float>(levels) / frameTime);
        for (int frame = 0; frame < frames && static_cast<int>(report.Results().size()) < levels; ++frame) {
            bot.BeforeFrame(frameTime);
            FrameLoop::RunFrame(frameTime);
            report.AfterFrame(Time::TimeSinceStart());
        }
        return report.Results();
    }

    eng::testing::TempSettings settings;
};

// Every level: at most 3 % before the first drag, a finished shape within 3 % of its target surface and at most
// 2 % of its edges sharp; and the bot's times climb from the first world to the last without a level far out.
TEST_F(CatalogueTest, EveryLevelStartsLowAndFinishesInItsShapeOnARisingCurve) {
    const int total = Managers::LevelManager::Instance()->TotalLevelCount();
    ASSERT_EQ(total, 30);
    const auto results = Play(total, app::AutoplayBot::Style::Loops);
    ASSERT_EQ(static_cast<int>(results.size()), total);
    double firstWorld = 0.0, lastWorld = 0.0;
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& r = results[i];
        SCOPED_TRACE(r.name);
        EXPECT_LE(r.startPercent, 3.0f);
        EXPECT_LE(r.shape.shapeError, app::LevelFigures::MaxShapeError);
        EXPECT_LE(r.shape.sharpEdges, app::LevelFigures::MaxSharpEdges);
        EXPECT_GT(r.shape.sweptTriangles, 0);
        EXPECT_GE(r.seconds, 5.0);
        EXPECT_LE(r.seconds, 55.0);
        if (i < 6) firstWorld += r.seconds;
        if (i >= results.size() - 6) lastWorld += r.seconds;
        RecordProperty(r.name + " feet gap", std::to_string(r.feetGap));
    }
    for (size_t i = 0; i < 3; ++i)
        EXPECT_LE(results[i].seconds, 20.0) << results[i].name << ": the first levels teach";
    EXPECT_GT(lastWorld, 2.0 * firstWorld) << "the levels grow longer";
}

// A person dragging straight strokes with turns, without the bot's plan, needs at most twice the bot's time.
TEST_F(CatalogueTest, StraightStrokesWithTurnsNeedAtMostTwiceTheBotsTime) {
    const auto bot = Play(6, app::AutoplayBot::Style::Loops);
    // The same levels again from the first, in a fresh engine.
    ResetEngine();
    AssetStore::Clear();
    SettingsStore::Main().SetInt("Level", 0);
    InstallGame();
    SceneLoader::InstallSceneReader();
    LoadGame();
    const auto person = Play(6, app::AutoplayBot::Style::Strokes, 200.0f);
    ASSERT_EQ(bot.size(), 6u);
    ASSERT_EQ(person.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(bot[i].name);
        EXPECT_EQ(person[i].name, bot[i].name);
        EXPECT_LE(person[i].seconds, 2.0 * bot[i].seconds) << "the bot took " << bot[i].seconds << " s";
    }
}

// The feet stand on what is drawn: at most 2 % of the model's size away from the visible surface (99th
// percentile of the play). Needs the collider to follow the deformed mesh and the feet to follow painted relief.
// Played at the game's own frame rate: the feet follow what was painted under them a frame later, so twice the
// frame time would measure twice that step.
TEST_F(CatalogueTest, TheFeetStayOnTheVisibleSurface) {
    const int total = Managers::LevelManager::Instance()->TotalLevelCount();
    for (const auto& r : Play(total, app::AutoplayBot::Style::Loops, 150.0f, 1.0f / 60.0f)) {
        SCOPED_TRACE(r.name);
        EXPECT_LE(r.feetGap, app::LevelFigures::MaxFeetGap);
    }
}

} // namespace
