// Every JSON loader of the engine reads through the one data-file reader: the same kinds of broken file give the
// same "file: place: message" line from each.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "animation/AnimationCurveAsset.h"
#include "animation/AnimationModule.h"
#include "animation/AnimatorController.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "mesh/Mesh.h"
#include "render/Material.h"
#include "render/RenderModule.h"
#include "render/Sprite.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"

using namespace eng;

namespace {

// One way to load a kind of file, reduced to a path in and an error line out, so that loaders
// which throw and loaders which log can share one test.
struct Loader {
    const char* name;
    // Also the prefix that the error line must carry.
    const char* path;
    // Loads the file and returns the error line, or "" when it was accepted.
    std::function<std::string(const std::string& path)> load;
};

// Turns the LoadError into its text. Other exception types pass through and fail the test.
template <class T>
std::string LoadAsset(const std::string& path) {
    try {
        AssetStore::Load<T>(path);
        return "";
    } catch (const LoadError& e) {
        return e.what();
    }
}

// Scene loading reports failure by returning false and logging, so the line is taken from the
// captured log.
std::string LoadScene(const std::string& path) {
    LogCapture log;
    if (SceneLoader::LoadInto(SceneManager::ActiveScene(), path)) return "";
    auto errors = log.Messages(LogLevel::Error);
    // Anything but exactly one error becomes a count, which matches no expected message and so
    // fails the test while showing the number.
    return errors.size() == 1 ? errors[0] : "(" + std::to_string(errors.size()) + " errors)";
}

const Loader kLoaders[] = {
    {"scene", "Scenes/Bad.json", LoadScene},
    {"prefab", "Prefabs/Bad.json", LoadAsset<Prefab>},
    {"material", "Materials/Bad.json", LoadAsset<Material>},
    {"sprite", "Sprites/Bad.sprite.json", LoadAsset<Sprite>},
    {"mesh", "Meshes/Bad.mesh.json", LoadAsset<Mesh>},
    {"curves", "Curves/Bad.curve.json", LoadAsset<AnimationCurveAsset>},
    {"controller", "Animation/Bad.controller.json", LoadAsset<AnimatorController>},
};

// A kind of damage and the text expected after "file: ". A null message means that the wording
// differs between loaders and only its start is checked.
struct Broken {
    const char* name;
    const char* text; // null: the path is a folder
    const char* message;
};

// Columns count from 1 and point at the end of the offending token: in the second case the number
// fills columns 11 to 15, in the third the repeated key's closing quote is at 14. 1e999 exceeds a
// double's range of about 1.8e308. In the unknown-key case "// ok" comes first, yet the error
// names "colour", so such a comment key is accepted.
const Broken kBroken[] = {
    {"syntax", "{\"a\": 1,, }",
     "line 1, column 9: syntax error while parsing object key - unexpected ','; expected string literal"},
    {"number_beyond_a_double", R"({"_note": 1e999})", "line 1, column 15: number overflow parsing '1e999'"},
    {"key_given_twice", R"({"_a": 1, "_a": 2})", "line 1, column 14: key \"_a\" is given twice"},
    {"unknown_key", R"({"// ok": 0, "colour": 1})", "colour: unknown key"},
    {"not_an_object", "[]", nullptr},
    {"folder", nullptr, "is a folder, not a file"},
};

// Runs every loader against every kind of damage: 7 * 6 = 42 tests.
class DataFileLoaders : public eng::testing::EngineTest,
                        public ::testing::WithParamInterface<std::tuple<Loader, Broken>> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallRenderModule();
        InstallAnimationModule();
        SceneLoader::Install();
    }
    eng::testing::TempAssets assets;
};

TEST_P(DataFileLoaders, GiveOneLineNamingFileAndPlace) {
    const auto& [loader, broken] = GetParam();
    // With no text, a folder is created at the file's own path, so the path exists but cannot be
    // read as a file.
    if (broken.text)
        assets.Write(loader.path, broken.text);
    else
        std::filesystem::create_directories(assets.Root() / loader.path);
    const std::string message = loader.load(loader.path);
    ASSERT_FALSE(message.empty()) << "accepted";
    // The whole line is compared, so neither a second path prefix nor trailing text can slip in.
    if (broken.message)
        EXPECT_EQ(message, std::string(loader.path) + ": " + broken.message);
    else
        EXPECT_EQ(message.rfind(std::string(loader.path) + ": expected ", 0), 0u) << message;
    // This matters for the scene loader: a refused file must not leave half of its objects behind.
    EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Each, DataFileLoaders,
                         ::testing::Combine(::testing::ValuesIn(kLoaders), ::testing::ValuesIn(kBroken)),
                         [](const auto& info) {
                             // Gives names such as scene_syntax. gtest allows only letters, digits
                             // and underscores here, so new table entries must keep to those.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
