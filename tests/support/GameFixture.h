#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameTypes.h"
#include "analytics/AnalyticsModule.h"
#include "animation/AnimationModule.h"
#include "audio/Audio.h"
#include "core/Application.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "input/InputModule.h"
#include "paint/PaintModule.h"
#include "physics/PhysicsModule.h"
#include "render/RenderModule.h"
#include "support/EngineFixture.h"
#include "ui/UiModule.h"

namespace eng::testing {

/// A fresh engine with every module the game runs on installed and the game's component types registered, as
/// the executable has them (headless: the null render backend).
class GameTest : public EngineTest {
protected:
    static void SetUpTestSuite() { InstallGame(); }
    void SetUp() override {
        InstallGame();
        EngineTest::SetUp();
        // The data module's scene reader, whatever stand-in loader an earlier test left behind.
        SceneLoader::InstallSceneReader();
    }

    /// Builds the objects of a scene-file text into the active scene, as a level designer's file would, and
    /// returns the first root. Throws LoadError on a broken text.
    static SceneObject& Build(const std::string& sceneText) {
        return *SceneLoader::Build(SceneManager::ActiveScene(), Json::parse(sceneText), "test scene").front();
    }

    /// Points the asset store at the repository's own Assets folder (the build passes VANTO_SOURCE_DIR), reads
    /// scene files with the data module's loader and sizes the screen as a phone held upright, as the shipped game
    /// is played; false without the variable.
    static bool UseShippedAssets() {
        const char* source = std::getenv("VANTO_SOURCE_DIR");
        if (!source) return false;
        AssetStore::SetRoot(std::filesystem::path(source) / "Assets");
        Screen::SetSize(390, 844);
        SceneManager::SetLoader(
            [](Scene& scene, const std::filesystem::path& file) { return SceneLoader::LoadInto(scene, file); });
        return true;
    }

    static void InstallGame() {
        SceneLoader::Install();
        InstallPhysicsModule();
        InstallRenderModule();
        InstallInputModule();
        InstallUiModule();
        InstallAnimationModule();
        InstallPaintModule();
        InstallAnalyticsModule();
        InstallAudioModule();
        Vanto::RegisterGameTypes();
    }
};

/// The shipped game scene and catalogue, headless, at a phone's size: loaded before each test, the engine and the
/// asset store reset after it.
class ShippedGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LoadGame();
    }
    void TearDown() override {
        ResetEngine();
        AssetStore::Clear();
        Screen::SetSize(1280, 720);
        GameTest::TearDown();
    }
    /// Loads Scenes/Game.json from the repository's Assets folder (a test may call it again on a fresh engine).
    void LoadGame() {
        ASSERT_TRUE(UseShippedAssets()) << "VANTO_SOURCE_DIR is not set";
        ASSERT_TRUE(SceneManager::LoadSceneFileNow(AssetStore::Root() / "Scenes/Game.json"));
    }
};

} // namespace eng::testing
