/*
 * Loads entry 0 of the shipped build list, runs frames until entry 1 is the active scene, and then
 * tries the developer keys there with debug mode off and on. The fixture points the asset store at
 * the real asset folder and gives the renderer a backend that keeps the overlay quads, so the test
 * can look for the debug tag in what was drawn. Key presses are queued as synthetic input and are
 * seen in the frames run after them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/DebugManager.h"
#include "core/FrameLoop.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "input/SyntheticInput.h"
#include "managers/GameManager.h"
#include "render/NullBackend.h"
#include "render/Renderer.h"
#include "support/GameFixture.h"
#include "support/OverlayWatch.h"
#include "support/TempSettings.h"

using namespace eng;

namespace {

using eng::testing::OverlayWatch;

// The shipped build list: the start-up scene first, the game at index 1.
class StartupSceneTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const char* source = std::getenv("VANTO_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        AssetStore::SetRoot(std::filesystem::path(source) / "Assets");
        ASSERT_TRUE(SceneLoader::LoadBuildList());
        Screen::SetSize(390, 844);
        auto backend = std::make_unique<OverlayWatch>();
        // The raw pointer is taken before the move below hands the backend to the renderer; it is
        // good only until TearDown sets another backend.
        watch = backend.get();
        Renderer::SetBackend(std::move(backend));
    }
    void TearDown() override {
        ResetEngine();
        Renderer::SetBackend(nullptr);
        AssetStore::Clear();
        GameTest::TearDown();
    }
    static void Press(std::initializer_list<KeyCode> keys) {
        // All keys go in before the first frame runs, so LeftControl and F1 arrive together as a
        // chord.
        for (KeyCode key : keys)
            SyntheticInput::PressKey(key);
        Frames(2, 1.0f / 60.0f);
    }
    // The debug tag is drawn in its own yellow.
    bool ShowsTheDebugTag() const {
        for (const Quad2D& quad : watch->overlay)
            if (quad.texture && quad.color.g == 0.85f && quad.color.b == 0.2f) return true;
        return false;
    }

    eng::testing::TempSettings settings;
    OverlayWatch* watch = nullptr;
};

TEST_F(StartupSceneTest, TheStartupSceneHandsOverToTheGameAndTheRestartGameKeyRestartsIt) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    EXPECT_EQ(Managers::GameManager::Instance(), nullptr);
    Frames(2, 1.0f / 60.0f);
    ASSERT_EQ(SceneManager::ActiveSceneIndex(), 1);
    Managers::GameManager* first = Managers::GameManager::Instance();
    ASSERT_NE(first, nullptr);
    // The Ref turns false once this manager is destroyed, which tells a reloaded scene from one
    // left alone. The raw pointer could not show that.
    const Ref<Managers::GameManager> firstGame(*first);

    // The shipped game has the developer keys off: F5 does nothing, and no tag shows.
    auto* debug = SceneManager::FindFirstObjectOfType<Kestrum::_Core::DebugManager>();
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->IsDebugMode());
    EXPECT_FALSE(ShowsTheDebugTag());
    Press({KeyCode::F5});
    EXPECT_TRUE(firstGame);

    // In debug mode the tag shows, and F5 loads the game scene afresh, with no error.
    Press({KeyCode::LeftControl, KeyCode::F1});
    EXPECT_TRUE(debug->IsDebugMode());
    EXPECT_TRUE(ShowsTheDebugTag());
    // Capture starts just before the restart, so the error count at the end covers only the
    // reload.
    eng::LogCapture log(true);
    Press({KeyCode::F5});
    EXPECT_FALSE(firstGame);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_NE(Managers::GameManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

} // namespace
