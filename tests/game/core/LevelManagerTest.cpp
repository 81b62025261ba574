/*
 * Checks loading levels by index, stepping between them and restarting, using five generated
 * scenes in place of files. A load request is followed by a frame, after which the name of the
 * first root tells which scene is active. The build list, the loader and the level-ended marker
 * are shared static state, so the tests set them up and undo their own handlers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/LevelManager.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_Core::LevelManager;

namespace {

// Five scenes made by a stand-in loader, each holding one root named after its file.
class SceneLevelManagerTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SceneManager::SetBuildList({"S0.json", "S1.json", "S2.json", "S3.json", "S4.json"});
        // The root takes the file name without its extension, so \"S3.json\" gives a root named
        // \"S3\".
        SceneManager::SetLoader([](Scene& scene, const std::filesystem::path& file) {
            scene.CreateObject(file.stem().string());
            return true;
        });
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        GameTest::TearDown();
        // The list and the loader are static and would otherwise carry over into later tests.
        SceneManager::SetBuildList({});
        SceneManager::SetLoader(nullptr);
    }
    static std::string Loaded() {
        // Runs a frame first, so that a load asked for just before has taken place.
        Frames(1);
        return SceneManager::ActiveScene().Roots().front()->Name();
    }
    // Turns the exception into its text, so a refusal and a load can be compared in one
    // expression.
    static std::string Refusal(int index) {
        try {
            LevelManager::LoadLevel(index);
        } catch (const std::out_of_range& e) {
            return e.what();
        }
        return "loaded";
    }
};

TEST_F(SceneLevelManagerTest, LoadsLevelScenesByIndexAndRefusesTheRest) {
    // Scene 0 is in the build list but is not a level, so the valid indices here are 1 to 4.
    EXPECT_EQ(Refusal(0), "0 Out of build range");
    EXPECT_EQ(Refusal(5), "5 Out of build range");
    EXPECT_EQ(Refusal(-1), "-1 Out of build range");
    EXPECT_EQ(Loaded(), "S0"); // nothing was loaded
    LevelManager::LoadLevel(4);
    // The index already names the new scene before a frame has run.
    EXPECT_EQ(LevelManager::CurrentSceneIndex(), 4);
    EXPECT_EQ(Loaded(), "S4");
    // From scene 4 the next index is 5, which is refused and leaves the current index as it was.
    EXPECT_THROW(LevelManager::NextLevel(), std::out_of_range);
    EXPECT_EQ(LevelManager::CurrentSceneIndex(), 4);
    LevelManager::PreviousLevel();
    EXPECT_EQ(Loaded(), "S3");
}

TEST_F(SceneLevelManagerTest, RestartReloadsTheCurrentSceneAndClearsTheLevelEndedMarker) {
    std::vector<std::string> heard;
    // The handler refers to a local list, so it is unsubscribed before the test ends.
    const uint64_t token = LevelManager::OnResetLevel().Subscribe([&] {
        heard.push_back(LevelManager::levelEnded ? "ended" : "cleared"); // the built-in handler runs first
    });
    LevelManager::LoadLevel(2);
    Frames(1);
    LevelManager::levelEnded = true;
    LevelManager::RestartLevel();
    EXPECT_FALSE(LevelManager::levelEnded);
    EXPECT_EQ(heard, (std::vector<std::string>{"cleared"}));
    EXPECT_EQ(Loaded(), "S2");

    // A build list that no longer reaches the scene: the scene plays on, said once, no reset announced.
    SceneManager::SetBuildList({"S0.json", "S1.json"});
    LevelManager::levelEnded = true;
    LogCapture log;
    EXPECT_NO_THROW(LevelManager::RestartLevel());
    EXPECT_EQ(log.Count(LogLevel::Error, "RestartLevel: scene 2 is no longer in the build list (2 scenes)"), 1);
    EXPECT_TRUE(LevelManager::levelEnded);
    // The list still holds the one entry from the first restart, so the handlers were not called
    // again.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(Loaded(), "S2");
    LevelManager::OnResetLevel().Unsubscribe(token);
}

} // namespace
