#pragma once

#include <string>

#include "GameTypes.h"
#include "analytics/AnalyticsModule.h"
#include "animation/AnimationModule.h"
#include "audio/Audio.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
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

} // namespace eng::testing
