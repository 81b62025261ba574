/*
 * Loads animator controllers from JSON, directly and through a scene's Animator component, and
 * checks the parameters, states and default state they yield. The fixture installs the modules and
 * writes two small PNG files that the states use as frames, so a controller load also pulls in its
 * sprites. The parameterised suite feeds in broken files, each of which must end in a LoadError
 * starting with the file's path and naming the faulty place.
 */
#include <gtest/gtest.h>

#include "animation/AnimationModule.h"
#include "animation/Animator.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "render/RenderModule.h"
#include "render/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"
#include "support/TestNames.h"

using namespace eng;

namespace {

class AnimatorControllerTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallRenderModule();
        InstallAnimationModule();
        SceneLoader::Install();
        // The frames have to be real images, since loading a controller resolves its sprites; a
        // frame that cannot be loaded makes the whole file fail.
        auto png = Texture2D(2, 2).EncodeToPNG();
        for (const char* name : {"Sprites/run0.png", "Sprites/run1.png"})
            assets.Write(name, std::string(png.begin(), png.end()));
    }
    eng::testing::TempAssets assets;
};

// "Run" is the default although it comes second, so a loader that simply took the first state
// would be caught. "Idle" shows that frames, fps and loop may be left out.
const char* RunnerController = R"({
  "parameters": [{"name": "IsRunning", "type": "bool"}, {"name": "RunSpeed", "type": "float", "default": 1},
                 {"name": "Coins", "type": "int", "default": 4}],
  "states": [{"name": "Idle"},
             {"name": "Run", "frames": ["Sprites/run0.png", "Sprites/run1.png"], "fps": 12, "loop": true}],
  "default": "Run"
})";

TEST_F(AnimatorControllerTest, FileGivesParametersStatesAndTheDefaultState) {
    assets.Write("Animation/Runner.controller.json", RunnerController);
    auto& controller = AssetStore::Load<AnimatorController>("Animation/Runner.controller.json");
    ASSERT_EQ(controller.Parameters().size(), 3u);
    // Parameters keep the order of the file, so index 1 is RunSpeed.
    EXPECT_EQ(controller.Parameters()[1].type, AnimatorParameterType::Float);
    // The file writes a plain integer 1, which a float parameter accepts.
    EXPECT_EQ(controller.Parameters()[1].defaultFloat, 1.0f);
    EXPECT_EQ(controller.Parameters()[2].defaultInt, 4);
    const AnimatorState* run = controller.FindState(Animator::StringToHash("Run"));
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->frames.size(), 2u);
    EXPECT_TRUE(run->frames[1]);
    EXPECT_EQ(run->fps, 12.0f);
    // The pointers are compared: the default is the controller's own state, not a copy.
    EXPECT_EQ(controller.DefaultState(), run);
}

TEST_F(AnimatorControllerTest, AnimatorOfASceneFileLoadsItsController) {
    assets.Write("Animation/Runner.controller.json", RunnerController);
    assets.Write("Scenes/Runner.json", R"({"objects": [{"name": "Runner", "components": [
        {"type": "SpriteRenderer"},
        {"type": "Animator", "fields": {"controller": {"asset": "Animation/Runner.controller.json"}}}]}]})");
    ASSERT_TRUE(SceneLoader::LoadInto(SceneManager::ActiveScene(), "Scenes/Runner.json"));
    auto* animator = SceneManager::ActiveScene().FindRoot("Runner")->GetComponent<Animator>();
    ASSERT_TRUE(animator->HasController());
    // Neither Play nor a frame has run; the default state is current as soon as the controller is
    // there.
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_EQ(animator->GetInteger("Coins"), 4);
}

// A broken file and a part of the error it must give. The message also supplies the name of the
// test case.
struct BadController {
    const char* text;
    const char* message;
};

class BadControllerFiles : public AnimatorControllerTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllerFiles, AreRefusedNamingTheFileAndThePlace) {
    assets.Write("Animation/Bad.controller.json", GetParam().text);
    try {
        AssetStore::Load<AnimatorController>("Animation/Bad.controller.json");
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        std::string message = e.what();
        // Position 0 means that the message begins with the path, not merely that it contains it.
        EXPECT_EQ(message.find("Animation/Bad.controller.json"), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

// Numbers must fit their parameter exactly: 1.5 is no int, 18446744073709551615 is 2^64 - 1 and
// would wrap to -1 if cast to a 32-bit int, and 1e39 fits a double but becomes infinity as a
// float. Further cases cover a repeated parameter name, a missing frame file, a frame rate of zero
// and a default that names no state. gtest needs distinct case names, so give a new case a message
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerFiles,
    ::testing::Values(
        BadController{"{", "Animation/Bad.controller.json: line 1, column 2: syntax error"},
        BadController{R"({"parameters": [{"name": "A", "type": "vector"}]})", "parameters[0].type"},
        BadController{R"({"parameters": [{"name": "A", "type": "int", "default": 1.5}]})", "parameters[0].default"},
        BadController{R"({"parameters": [{"name": "A", "type": "int", "default": 18446744073709551615}]})",
                      "Animation/Bad.controller.json: parameters[0].default: number out of range"},
        BadController{R"({"parameters": [{"name": "A", "type": "float", "default": 1e39}]})",
                      "Animation/Bad.controller.json: parameters[0].default: expected a finite number"},
        BadController{R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "int"}]})",
                      "parameters[1].name"},
        BadController{R"({"states": [{"name": "Run", "frames": ["Sprites/missing.png"]}]})", "states[0].frames[0]"},
        BadController{R"({"states": [{"name": "Run", "fps": 0}]})", "states[0].fps"},
        BadController{R"({"states": [{"name": "Run"}], "default": "Walk"})", "default"},
        BadController{R"({"layers": []})", "Animation/Bad.controller.json: layers: unknown key"}),
    [](const auto& info) { return eng::testing::CaseName(info.param.message); });

} // namespace
