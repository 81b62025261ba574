#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "LiveReload.h"
#include "core/FrameLoop.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "render/NullBackend.h"
#include "render/Renderer.h"
#include "support/GameFixture.h"
#include "support/OverlayWatch.h"
#include "support/TempFolder.h"
#include "support/TempSettings.h"

using namespace eng;

namespace {

using eng::testing::OverlayWatch;

// The real game, from a copy of the assets folder that the test edits while it runs, headless, with the reload
// forced on as `--reload` does.
class LiveReloadTest : public eng::testing::GameTest {
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;

    void SetUp() override {
        GameTest::SetUp();
        const char* source = std::getenv("VANTO_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        root = eng::testing::MakeTempFolder("vanto-reload");
        const std::filesystem::path assets = std::filesystem::path(source) / "Assets";
        for (const auto& entry : std::filesystem::directory_iterator(assets))
            if (entry.path().filename() != "_Scripts")
                std::filesystem::copy(entry.path(), root / entry.path().filename(),
                                      std::filesystem::copy_options::recursive);
        AssetStore::SetRoot(root);
        ASSERT_TRUE(SceneLoader::LoadBuildList());
        Screen::SetSize(390, 844);
        auto backend = std::make_unique<OverlayWatch>();
        watch = backend.get();
        Renderer::SetBackend(std::move(backend));
    }
    void TearDown() override {
        ResetEngine();
        Renderer::SetBackend(nullptr);
        AssetStore::Clear();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        GameTest::TearDown();
    }

    // Saves the level file with `from` replaced by `to`, as an editor would (a later modification time).
    void Edit(const std::string& from, const std::string& to) {
        const std::filesystem::path file = root / "Levels/Meadow/Star.json";
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string content = text.str();
        const size_t at = content.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        content.replace(at, from.size(), to);
        const auto before = std::filesystem::last_write_time(file);
        std::ofstream(file, std::ios::trunc) << content;
        std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
    }

    // Game frames, the reload looking at the files after each as the launcher's loop does.
    void Frames(app::LiveReload& reload, int count) {
        for (int i = 0; i < count; ++i) {
            FrameLoop::RunFrame(FrameTime);
            reload.AfterFrame(FrameTime);
        }
    }

    static SceneObject* CurrentLevel() {
        Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
        return catalogue ? catalogue->CurrentLevel() : nullptr;
    }
    // Where the level puts the player: the height of its start point.
    static float StartHeight() {
        SceneObject* level = CurrentLevel();
        if (!level || !level->GetComponent<Level>()->playerStartPoint) return -1.0f;
        return level->GetComponent<Level>()->playerStartPoint->Position().y;
    }
    bool ShowsTheError() const {
        for (const Quad2D& quad : watch->overlay)
            if (quad.texture && quad.color.r == 1.0f && quad.color.g == 0.55f) return true;
        return false;
    }

    eng::testing::TempSettings settings;
    std::filesystem::path root;
    OverlayWatch* watch = nullptr;
};

TEST_F(LiveReloadTest, ASavedLevelRestartsWithItsNewDataAndABrokenSaveKeepsTheLevelWithTheErrorShown) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    app::LiveReload reload(root);
    Frames(reload, 5);
    ASSERT_NE(CurrentLevel(), nullptr);
    ASSERT_EQ(CurrentLevel()->Name(), "Star");
    EXPECT_NEAR(StartHeight(), 1.497f, 1e-4f);

    // Within a second of game frames the level is back with the start point where the file now puts it.
    Edit("[0.03031, 1.497, -0.2593]", "[0.03031, 1.75, -0.2593]");
    int frames = 0;
    while (frames < 60 && std::abs(StartHeight() - 1.75f) > 1e-4f) {
        Frames(reload, 1);
        ++frames;
    }
    EXPECT_LT(frames, 60);
    EXPECT_NEAR(StartHeight(), 1.75f, 1e-4f);
    EXPECT_EQ(reload.Reloads(), 1);
    EXPECT_TRUE(reload.Error().empty());
    EXPECT_FALSE(ShowsTheError());

    // A broken save leaves the running level alone and says what is wrong, and where, on screen too.
    const Ref<SceneObject> running(*CurrentLevel());
    Edit("[0.03031, 1.75, -0.2593]", "[0.03031, \"high\", -0.2593]");
    Frames(reload, 60);
    EXPECT_TRUE(running);
    EXPECT_EQ(CurrentLevel(), running.Get());
    EXPECT_NEAR(StartHeight(), 1.75f, 1e-4f);
    EXPECT_EQ(reload.Reloads(), 1);
    EXPECT_NE(reload.Error().find("Levels/Meadow/Star.json"), std::string::npos) << reload.Error();
    EXPECT_NE(reload.Error().find("transform.position: [1]: expected a number"), std::string::npos) << reload.Error();
    EXPECT_TRUE(ShowsTheError());

    // The fix loads, and the notice goes.
    Edit("[0.03031, \"high\", -0.2593]", "[0.03031, 1.5, -0.2593]");
    Frames(reload, 60);
    EXPECT_EQ(reload.Reloads(), 2);
    EXPECT_TRUE(reload.Error().empty());
    EXPECT_NEAR(StartHeight(), 1.5f, 1e-4f);
    EXPECT_FALSE(ShowsTheError());
}

// Whatever kind of file a save breaks, the running level stays and the error names that file.
TEST_F(LiveReloadTest, ABrokenSaveOfAnyKindOfFileKeepsTheRunningLevel) {
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Levels/Meadow/Star.material.json", "{ \"shader\": \"surface\", \"color\": [1, 1] }", "color"},
        {"Levels/Meadow/Star_guide.png", "not a picture", "Star_guide.png"},
        {"Scenes/Game.json", "{ \"objects\": [ { \"name\": 3 } ] }", "objects[0].name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(SceneManager::LoadSceneNow(1));
        app::LiveReload reload(root);
        Frames(reload, 5);
        ASSERT_NE(CurrentLevel(), nullptr);
        const Ref<SceneObject> running(*CurrentLevel());
        const std::filesystem::path file = root / c.file;
        std::stringstream before;
        before << std::ifstream(file, std::ios::binary).rdbuf();
        const auto stamp = std::filesystem::last_write_time(file);
        std::ofstream(file, std::ios::trunc) << c.text;
        std::filesystem::last_write_time(file, stamp + std::chrono::seconds(1));
        Frames(reload, 30);
        EXPECT_TRUE(running);
        EXPECT_EQ(reload.Reloads(), 0);
        EXPECT_NE(reload.Error().find(c.file), std::string::npos) << reload.Error();
        EXPECT_NE(reload.Error().find(c.error), std::string::npos) << reload.Error();
        std::ofstream(file, std::ios::trunc | std::ios::binary) << before.str();
        std::filesystem::last_write_time(file, stamp + std::chrono::seconds(2));
        Frames(reload, 30);
        EXPECT_EQ(reload.Reloads(), 1);
        EXPECT_TRUE(reload.Error().empty()) << reload.Error();
    }
}

} // namespace
