/*
 * Checks the level catalogue against small level and sky files written to a temporary asset
 * folder. An index is first reduced to the number of levels, then looked up across the groups in
 * order; a good load creates an inactive copy at the origin, applies the group's skybox if it has
 * one and saves the index, while a failed one leaves all of this alone and asks the application to
 * quit. Loading and activating are separate steps, so the old and the new copy exist side by side
 * until ActivateLoadedLevel swaps them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/AssetStore.h"
#include "data/SettingsStore.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "render/RenderSettings.h"
#include "support/GameFixture.h"
#include "support/TempAssets.h"
#include "support/TempSettings.h"

using namespace eng;
using Managers::LevelGroup;
using Managers::LevelManager;

namespace {

const char* SkyMaterial = R"({ "shader": "skybox", "colors": { "_TopColor": [0, 0, 1, 1] } })";

class LevelManagerTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        assets.Write("Materials/skyA.json", SkyMaterial);
        assets.Write("Materials/skyB.json", SkyMaterial);
        for (int i = 0; i < 6; ++i)
            WriteLevel("L" + std::to_string(i));
    }

    // The template sits at (1, 2, 3), so a copy found at the origin must have been moved there by
    // the load.
    void WriteLevel(const std::string& name) {
        assets.Write("Levels/" + name + ".json",
                     R"({"objects": [{"name": ")" + name + R"(", "transform": {"position": [1, 2, 3]},
                         "components": [{"type": "Level"}], "children": [{"name": "Surface"}]}]})");
    }
    static Ref<Prefab> Template(const std::string& name) {
        return Ref<Prefab>(AssetStore::Load<Prefab>("Levels/" + name + ".json"));
    }
    // Tests compare this with the active skybox by pointer, which works because the asset store
    // returns the same object for a path it has already loaded. Both sky files hold the same text,
    // so the path alone tells them apart.
    static Ref<Material> Sky(const std::string& name) {
        return Ref<Material>(AssetStore::Load<Material>("Materials/" + name + ".json"));
    }
    static LevelGroup Group(std::vector<std::string> names, const std::string& sky = {}) {
        LevelGroup group;
        for (const auto& n : names)
            group.levels.push_back(n.empty() ? Ref<Prefab>() : Template(n));
        if (!sky.empty()) group.skybox = Sky(sky);
        return group;
    }
    // Groups of 3 and 2 levels, each with its own skybox.
    LevelManager& FiveLevels() {
        LevelManager& catalogue = SceneObject::Create("Levels").AddComponent<LevelManager>();
        catalogue.levelGroups = {Group({"L0", "L1", "L2"}, "skyA"), Group({"L3", "L4"}, "skyB")};
        return catalogue;
    }

    eng::testing::TempAssets assets;
    eng::testing::TempSettings settings;
};

TEST_F(LevelManagerTest, ReductionKeepsTheSignAndLeavesAnEmptyCatalogueAlone) {
    LevelManager& catalogue = FiveLevels();
    EXPECT_EQ(catalogue.TotalLevelCount(), 5);
    struct Case {
        int index, reduced;
    };
    // The reduction is the C++ remainder, which keeps the sign: 7 % 5 = 2, 5 % 5 = 0 and -6 % 5 =
    // -1. A negative result therefore stays outside the catalogue instead of wrapping to its end.
    for (Case c : {Case{7, 2}, Case{-1, -1}, Case{5, 0}, Case{4, 4}, Case{-6, -1}, Case{0, 0}})
        EXPECT_EQ(catalogue.ReduceIndex(c.index), c.reduced) << c.index;
    // With no levels there is no count to divide by, so the index has to come back unchanged.
    catalogue.levelGroups.clear();
    EXPECT_EQ(catalogue.ReduceIndex(7), 7);
    EXPECT_EQ(catalogue.ReduceIndex(-3), -3);
}

TEST_F(LevelManagerTest, LoadsTheLevelOfTheRunningIndexInactiveAtTheOriginWithItsGroupSkybox) {
    LevelManager& catalogue = FiveLevels();
    struct Case {
        int index;
        const char* name;
        const char* sky;
        int reduced;
    };
    // Index 4 lies past the 3 levels of the first group and is entry 4 - 3 = 1 of the second, L4.
    // Index 7 is reduced to 2 first, which is L2 in the first group. What is saved and reported is
    // the reduced index.
    for (Case c : {Case{4, "L4", "skyB", 4}, Case{5, "L0", "skyA", 0}, Case{7, "L2", "skyA", 2}}) {
        SceneObject* copy = catalogue.LoadLevel(c.index);
        ASSERT_NE(copy, nullptr) << c.index;
        EXPECT_EQ(copy->Name(), c.name);
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
        EXPECT_EQ(copy->GetTransform().Position(), Vector3::Zero());
        EXPECT_EQ(copy->GetTransform().Rotation(), Quaternion::Identity());
        EXPECT_NE(copy->GetComponent<Level>(), nullptr);
        EXPECT_EQ(catalogue.CurrentLevel(), copy);
        EXPECT_EQ(catalogue.CurrentLevelIndex(), c.reduced);
        EXPECT_EQ(catalogue.Level(), c.reduced);
        // -99 would mean that nothing was saved; with a default of 0 the case for index 5 could
        // not tell.
        EXPECT_EQ(SettingsStore::Main().GetInt("Level", -99), c.reduced);
        EXPECT_EQ(RenderSettings::Skybox(), Sky(c.sky).Get());
    }
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(LevelManagerTest, StepsWrapForwardAndAGroupWithoutSkyboxKeepsTheScenes) {
    LevelManager& catalogue = SceneObject::Create("Levels").AddComponent<LevelManager>();
    catalogue.levelGroups = {Group({"L0"}, "skyA"), Group({"L1", "L2"})};
    ASSERT_NE(catalogue.LoadLevel(0), nullptr);
    EXPECT_EQ(catalogue.LoadNextLevel()->Name(), "L1");
    // L1's group has no skybox, so the one set by the load of L0 remains.
    EXPECT_EQ(RenderSettings::Skybox(), Sky("skyA").Get());
    EXPECT_EQ(catalogue.LoadNextLevel()->Name(), "L2");
    EXPECT_EQ(catalogue.LoadNextLevel()->Name(), "L0"); // past the last level
    EXPECT_EQ(catalogue.CurrentLevelIndex(), 0);
    EXPECT_EQ(catalogue.Level(), 0);
    LogCapture log;
    // 0 - 1 = -1, and -1 % 3 is still -1, so stepping back from the first level finds nothing.
    EXPECT_EQ(catalogue.LoadPreviousLevel(), nullptr) << "-1 stays -1 with more than one level";
    EXPECT_EQ(log.Count(LogLevel::Warning, "Level -1 could not be found"), 1);
}

TEST_F(LevelManagerTest, AMissingLevelWarnsAsksToQuitAndChangesNothing) {
    LevelManager& catalogue = FiveLevels();
    catalogue.levelGroups[1].levels[0] = Ref<Prefab>(); // index 3 is an empty entry
    assets.Write("Levels/Broken.json", R"({"objects": [{"name": "B", "components": [{"type": "NoSuchType"}]}]})");
    catalogue.levelGroups[1].levels[1] = Template("Broken"); // index 4 does not build
    // Index 5 is a whole scene (its managers would load it again as their level), index 6 holds nothing.
    assets.Write("Levels/Scene.json", R"({"objects": [{"name": "Managers", "components": [
        {"type": "Managers::LevelManager"}, {"type": "Managers::GameManager"}]}]})");
    assets.Write("Levels/Nothing.json", R"({"objects": []})");
    // With these two entries the groups hold 3 + 4 = 7 levels, so indices 5 and 6 reach them and
    // are not reduced to 0 and 1.
    catalogue.levelGroups[1].levels.push_back(Template("Scene"));
    catalogue.levelGroups[1].levels.push_back(Template("Nothing"));
    EXPECT_FALSE(catalogue.LoadFailed());
    SceneObject* first = catalogue.LoadLevel(2);
    ASSERT_NE(first, nullptr);

    struct Case {
        const char* what;
        int index;
        int notFoundWarnings;
    };
    // -1 is the one case that no group covers and that gets the extra warning with the index; the
    // others find an entry and fail on what it holds.
    for (Case c : {Case{"before the catalogue", -1, 1}, Case{"empty entry", 3, 0}, Case{"broken template", 4, 0},
                   Case{"a scene", 5, 0}, Case{"no objects", 6, 0}}) {
        Application::ResetQuit();
        LogCapture log;
        EXPECT_EQ(catalogue.LoadLevel(c.index), nullptr) << c.what;
        EXPECT_TRUE(Application::QuitRequested()) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning, "Level " + std::to_string(c.index) + " could not be found"),
                  c.notFoundWarnings)
            << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning, "Level could not be found. Exiting..."), 1) << c.what;
        EXPECT_EQ(catalogue.CurrentLevel(), first) << c.what;
        EXPECT_EQ(catalogue.CurrentLevelIndex(), 2) << c.what;
        EXPECT_EQ(catalogue.Level(), 2) << c.what;
        EXPECT_EQ(RenderSettings::Skybox(), Sky("skyA").Get()) << c.what;
        EXPECT_TRUE(catalogue.LoadFailed()) << c.what;
    }
    // The loads are repeated with a fresh log to check the error that names the file or the empty
    // entry.
    LogCapture log;
    catalogue.LoadLevel(5);
    EXPECT_EQ(log.Count(LogLevel::Error, "Levels/Scene.json: level 5 of the catalogue cannot be played: it is a scene, "
                                         "not a level (it holds a Managers::LevelManager)"),
              1);
    catalogue.LoadLevel(6);
    EXPECT_EQ(log.Count(LogLevel::Error, "Levels/Nothing.json: level 6 of the catalogue cannot be played: it holds "
                                         "no objects"),
              1);
    catalogue.LoadLevel(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "Level 3 of the catalogue is an empty entry"), 1);
}

TEST_F(LevelManagerTest, PreviousFromTheFirstLevelReloadsItWhenItIsTheOnlyOne) {
    LevelManager& catalogue = SceneObject::Create("Levels").AddComponent<LevelManager>();
    catalogue.levelGroups = {Group({"L0"})};
    ASSERT_NE(catalogue.LoadLevel(0), nullptr);
    // With one level -1 % 1 = 0, so the step back lands on the same level and loads a new copy of
    // it.
    SceneObject* again = catalogue.LoadPreviousLevel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Name(), "L0");
    EXPECT_EQ(catalogue.CurrentLevelIndex(), 0);
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(LevelManagerTest, SavedIndexIsReducedWhenWrittenAndTheReservedCounterIsNot) {
    LevelManager& catalogue = FiveLevels();
    EXPECT_EQ(catalogue.Level(), 0) << "fresh install";
    EXPECT_EQ(catalogue.CompletedLevels(), 0);
    catalogue.SetLevel(9);
    // 9 % 5 = 4 is already applied when saving, while the counter below keeps its 9.
    EXPECT_EQ(catalogue.Level(), 4);
    catalogue.SetCompletedLevels(9);
    EXPECT_EQ(catalogue.CompletedLevels(), 9);

    // A new run on the same data folder reads what was written.
    settings.Reopen();
    EXPECT_EQ(catalogue.Level(), 4);
    EXPECT_EQ(catalogue.LoadLevel(catalogue.Level())->Name(), "L4");
}

TEST_F(LevelManagerTest, ACorruptSettingsFileStartsAtTheFirstLevel) {
    LevelManager& catalogue = FiveLevels();
    { std::ofstream(settings.File()) << "{ \"Level\": 3, "; }
    LogCapture log;
    settings.Reopen();
    // The text in the file breaks off after Level 3. None of it is used, so the index falls back
    // to 0, and the file is kept under a name ending in .corrupt.
    EXPECT_EQ(catalogue.Level(), 0);
    EXPECT_EQ(catalogue.LoadLevel(catalogue.Level())->Name(), "L0");
    EXPECT_TRUE(std::filesystem::exists(settings.File().string() + ".corrupt"));
}

TEST_F(LevelManagerTest, ActivationRetiresThePreviousCopyAndActivatesTheCurrentOne) {
    LevelManager& catalogue = FiveLevels();
    catalogue.ActivateLoadedLevel(); // nothing loaded: nothing happens

    Ref<SceneObject> first(catalogue.LoadLevel(1));
    catalogue.ActivateLoadedLevel(); // no previous copy: only activates
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(catalogue.PreviousLevel(), nullptr);

    Ref<SceneObject> second(catalogue.RestartLevel());
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_EQ(second->Name(), "L1");
    EXPECT_EQ(catalogue.PreviousLevel(), first.Get());
    EXPECT_TRUE(first->ActiveSelf()) << "the playing copy stays until the swap";
    EXPECT_FALSE(second->ActiveSelf());

    catalogue.ActivateLoadedLevel();
    catalogue.ActivateLoadedLevel(); // twice in one frame repeats the requests harmlessly
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    // The request to destroy takes effect within a frame: until here the first copy is switched
    // off but still there.
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(catalogue.CurrentLevelIndex(), 1);
}

} // namespace
