/*
 * Loads scene and prefab JSON through SceneLoader and checks both the objects built and the errors
 * logged. Tests write files into a temporary assets folder, load them into the active scene, then
 * read back Probe's fields or compare captured log messages. A refused file must leave the scene
 * as it was, so failing loads are followed by a check of the object count. Probe writes to the
 * shared Journal from its creation hook, which shows when hooks run relative to resolving
 * references. Further tests cover the limits on nesting and on expansion, and properties set
 * through a setter.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/SceneBuilder.h"
#include "data/SceneLoader.h"
#include "data/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"
#include "support/TestNames.h"

using namespace eng;
using eng::testing::Journal;

namespace {

enum class Flavour { Sweet, Sour, Bitter };
// The parameter only selects the enumeration. The count bounds the numbers accepted for it: 3
// gives the range 0..2 named in the error for the value 99. It must be kept in step with the
// enumerators.
constexpr int EnumValueCount(Flavour) {
    return 3;
}

// A component with one field of each kind the loader must handle.
class Probe : public Behaviour {
public:
    float radius = 1.0f;
    int count = 0;
    std::string label;
    Vector3 offset;
    LayerMask mask;
    Ref<SceneObject> target;
    Ref<Transform> targetTransform;
    Ref<Probe> peer;
    std::vector<Ref<Transform>> points;
    Flavour flavour = Flavour::Sweet;
    bool sawTargetAtCreate = false;

    void OnCreate() override {
        // Samples the reference at the moment the hook runs. Had it been resolved later, this
        // would stay false even though target looks right after the load.
        sawTargetAtCreate = static_cast<bool>(target);
        Journal().push_back("create " + GetSceneObject().Name());
    }

    // The names given here are the keys allowed under "fields" in the JSON; any other key is an
    // error. Being a member, this function can also register the private _secret.
    static void Reflect(TypeBuilder<Probe>& type) {
        type.Field("radius", &Probe::radius)
            .Field("count", &Probe::count)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("mask", &Probe::mask)
            .Field("target", &Probe::target)
            .Field("targetTransform", &Probe::targetTransform)
            .Field("peer", &Probe::peer)
            .Field("points", &Probe::points)
            .Field("flavour", &Probe::flavour)
            .Field("secret", &Probe::_secret);
    }
    int Secret() const { return _secret; }

private:
    int _secret = 0;
};

class SceneLoaderTest : public eng::testing::EngineTest {
protected:
    // The journal is shared between tests, so it is emptied here to keep entries of an earlier
    // test out of the comparisons.
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        TypeRegistry::Register<Probe>("Test::Probe");
        SceneLoader::Install();
    }
    eng::testing::TempAssets assets;
};

// Player refers to objects that appear later in the text, both its own child Model and the root
// Level, so references cannot be resolved while reading straight through. The Probe on Level has
// no fields and keeps its defaults. The peer reference names its component by the short name
// "Probe", while "type" takes the registered "Test::Probe".
const char* GoodScene = R"({
  "objects": [
    { "name": "Player", "layer": 8,
      "transform": { "position": [0, 1, 0], "euler": [0, 90, 0], "scale": [2, 2, 2] },
      "components": [ { "type": "Test::Probe", "fields": {
          "radius": 2.5, "count": 3, "label": "hi", "offset": [1, 2, 3], "mask": [8, 9],
          "target": { "object": "Player/Model" }, "targetTransform": { "object": "Level" },
          "peer": { "object": "Level", "component": "Probe" },
          "points": [ { "object": "Level/A" }, { "object": "Level/B" } ], "secret": 42 } } ],
      "children": [ { "name": "Model", "active": false } ] },
    { "name": "Level", "components": [ { "type": "Test::Probe" } ],
      "children": [ { "name": "A" }, { "name": "B" } ] }
  ]
})";

TEST_F(SceneLoaderTest, GoodFileBuildsObjectsWithFieldsAndResolvedReferences) {
    assets.Write("Scenes/Good.json", GoodScene);
    Scene& scene = SceneManager::ActiveScene();
    ASSERT_TRUE(SceneLoader::LoadInto(scene, "Scenes/Good.json"));

    SceneObject* player = scene.FindRoot("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Layer(), 8);
    // A turn of 90 degrees about y points forward along +x. The comparison allows for rounding in
    // the rotation.
    EXPECT_NEAR(player->GetTransform().Forward().x, 1.0f, 1e-5f);
    auto* probe = player->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->radius, 2.5f);
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->offset, Vector3(1, 2, 3));
    // The JSON lists layer numbers, not a ready mask: 8 and 9 set bits 8 and 9, which makes 256 +
    // 512 = 768.
    EXPECT_EQ(probe->mask.value, (1 << 8) | (1 << 9));
    EXPECT_EQ(probe->Secret(), 42);
    EXPECT_EQ(probe->target.Get(), scene.Find("Player/Model"));
    // Model is switched off in the file, and a reference to an inactive object resolves all the
    // same.
    EXPECT_FALSE(probe->target->ActiveSelf());
    EXPECT_EQ(probe->targetTransform.Get(), &scene.FindRoot("Level")->GetTransform());
    EXPECT_EQ(probe->peer.Get(), scene.FindRoot("Level")->GetComponent<Probe>());
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[1]->Name(), "B");
    // References are resolved before any creation hook runs.
    EXPECT_TRUE(probe->sawTargetAtCreate);
    // The hooks ran once for each Probe, in the order of the roots in the file.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create Player", "create Level"}));
}

// One refused file: what labels the case, text is the whole file, and message is the complete log
// line expected for it.
struct BadFile {
    const char* what;
    const char* text;
    const char* message;
};

// Inherits the loader fixture, so each case runs with its own assets folder object and a cleared
// journal.
class BadSceneFiles : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFiles, AreRefusedWholeWithOneErrorNamingFileAndPlace) {
    const BadFile& bad = GetParam();
    assets.Write("Levels/bad.json", bad.text);
    // Written before the first load because one of the cases places this file as a prefab. It is
    // also the file that must still load after the failure.
    assets.Write("Levels/good.json", R"({"objects": [{"name": "Fine"}]})");
    Scene& scene = SceneManager::ActiveScene();
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(scene, "Levels/bad.json")) << bad.what;
    auto errors = log.Messages(LogLevel::Error);
    // Stops the test here on a mismatch, since the next line indexes the first error.
    ASSERT_EQ(errors.size(), 1u) << bad.what;
    EXPECT_EQ(errors[0], bad.message) << bad.what;
    // Nothing may remain even when valid objects precede the faulty one, as in the unknown type
    // case, where A is fine.
    EXPECT_EQ(scene.ObjectCount(), 0u) << bad.what;
    // Another file still loads.
    EXPECT_TRUE(SceneLoader::LoadInto(scene, "Levels/good.json"));
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

// Messages are compared whole, so a change of wording or position in the loader must be repeated
// here. Paths count from 0. In the "wrong type" case the first component has no type, and that is
// the one error reported, although the radius after it is wrong too. The value 1e999 fails during
// parsing, hence a line and column instead of a field path. The count 18446744073709551615 is 2^64
// - 1, far beyond an int. The labels become test names, which have to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadSceneFiles,
    ::testing::Values(
        BadFile{"syntax", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
                "Levels/bad.json: line 2, column 16: syntax error while parsing object key - unexpected ','; "
                "expected string literal"},
        BadFile{"unknown type", R"({"objects": [{"name": "A"}, {"components": [{"type": "Nope"}]}]})",
                "Levels/bad.json: objects[1].components[0].type: unknown component type 'Nope'"},
        BadFile{"unknown field",
                R"({"objects": [{"components": [{"type": "Test::Probe", "fields": {"radious": 1}}]}]})",
                "Levels/bad.json: objects[0].components[0].fields.radious: unknown field 'radious' of Test::Probe"},
        BadFile{"wrong type",
                R"({"objects": [{}, {}, {"components": [{}, {"type": "Test::Probe", "fields": {"radius": "big"}}]}]})",
                "Levels/bad.json: objects[2].components[0].type: expected a component type name"},
        BadFile{
            "wrong field type",
            R"({"objects": [{}, {}, {"components": [{"type": "Test::Probe"}, {"type": "Test::Probe", "fields": {"radius": "big"}}]}]})",
            "Levels/bad.json: objects[2].components[1].fields.radius: expected a number, found a string"},
        BadFile{
            "dangling reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Test::Probe", "fields": {"target": {"object": "A/Ghost"}}}]}]})",
            "Levels/bad.json: objects[0].components[0].fields.target: dangling reference: no object 'A/Ghost' "
            "in this file"},
        BadFile{
            "dangling component",
            R"({"objects": [{"name": "A", "components": [{"type": "Test::Probe", "fields": {"peer": {"object": "B"}}}]}, {"name": "B"}]})",
            "Levels/bad.json: objects[0].components[0].fields.peer: dangling reference: object 'B' has no "
            "component Test::Probe"},
        BadFile{"own ancestor", R"({"objects": [{"name": "Outer", "children": [{"prefab": "Levels/bad.json"}]}]})",
                "Levels/bad.json: objects[0].children[0].prefab: prefab 'Levels/bad.json' contains itself (an "
                "object would be its own ancestor)"},
        BadFile{"bad name on a prefab instance", R"({"objects": [{"prefab": "Levels/good.json", "name": "a/b"}]})",
                "Levels/bad.json: objects[0].name: a name cannot contain '/'"},
        BadFile{"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})",
                "Levels/bad.json: objects[0].layer: expected a layer from 0 to 31"},
        BadFile{"not a list", R"({"objects": {"name": "A"}})", "Levels/bad.json: objects: expected a list of objects"},
        BadFile{"number beyond a double in a comment", R"({"_note": 1e999, "objects": []})",
                "Levels/bad.json: line 1, column 15: number overflow parsing '1e999'"},
        BadFile{"key given twice", R"({"objects": [{"name": "A", "name": "B"}]})",
                "Levels/bad.json: line 1, column 33: key \"name\" is given twice"},
        BadFile{"euler and rotation",
                R"({"objects": [{"transform": {"euler": [0, 90, 0], "rotation": [0, 0, 0, 1]}}]})",
                "Levels/bad.json: objects[0].transform: give \"euler\" or \"rotation\", not both"},
        BadFile{"huge quaternion", R"({"objects": [{"transform": {"rotation": [1e30, 0, 0, 1]}}]})",
                "Levels/bad.json: objects[0].transform.rotation: expected a rotation [x, y, z, w] with parts below "
                "5e18"},
        BadFile{
            "unknown key in a reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Test::Probe", "fields": {"target": {"object": "A", "compnent": "Probe"}}}]}]})",
            "Levels/bad.json: objects[0].components[0].fields.target: compnent: unknown key"},
        BadFile{"enumeration value outside it",
                R"({"objects": [{"components": [{"type": "Test::Probe", "fields": {"flavour": 99}}]}]})",
                "Levels/bad.json: objects[0].components[0].fields.flavour: value 99 is out of range 0..2"},
        BadFile{
            "whole number beyond its type",
            R"({"objects": [{"components": [{"type": "Test::Probe", "fields": {"count": 18446744073709551615}}]}]})",
            "Levels/bad.json: objects[0].components[0].fields.count: number out of range"}),
    [](const auto& info) { return eng::testing::CaseName(info.param.what); });

// The instance is renamed from Tree to "Tree 2", and the reference has to use the new name in its
// path. Leaves exists only in the prefab file, so the path is looked up in the expanded tree.
TEST_F(SceneLoaderTest, NestedPrefabInstanceTakesOverridesAndCanBeReferenced) {
    assets.Write("Prefabs/Tree.json", R"({"objects": [{"name": "Tree", "children": [{"name": "Leaves"}]}]})");
    assets.Write("Scenes/Forest.json", R"({"objects": [
        {"prefab": "Prefabs/Tree.json", "name": "Tree 2", "transform": {"position": [5, 0, 0]}},
        {"name": "Watcher", "components": [{"type": "Test::Probe", "fields": {"target": {"object": "Tree 2/Leaves"}}}]}
    ]})");
    Scene& scene = SceneManager::ActiveScene();
    ASSERT_TRUE(SceneLoader::LoadInto(scene, "Scenes/Forest.json"));
    SceneObject* tree = scene.FindRoot("Tree 2");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetTransform().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(scene.FindRoot("Watcher")->GetComponent<Probe>()->target.Get(), scene.Find("Tree 2/Leaves"));
}

TEST_F(SceneLoaderTest, BuildListNamesScenesUnderTheAssetsFolder) {
    assets.Write("Build.json", R"({"scenes": ["Scenes/A.json", "Scenes/B.json"]})");
    ASSERT_TRUE(SceneLoader::LoadBuildList());
    ASSERT_EQ(SceneManager::SceneCount(), 2);
    // Entries are stored with the assets folder in front, in the order of the file, so index 1 is
    // the second scene.
    EXPECT_EQ(SceneManager::BuildList()[1], assets.Root() / "Scenes/B.json");
    // Overwrites the list with a path that climbs out of the assets folder, which must be refused.
    assets.Write("Build.json", R"({"scenes": ["../../etc/passwd"]})");
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadBuildList());
    EXPECT_EQ(log.Count(LogLevel::Error, "must stay inside the assets folder"), 1);
    // A NUL inside a path is shown written out, so the message keeps its reason.
    assets.Write("Build.json", R"({"scenes": ["Scenes/A\u0000.json"]})");
    // In the raw string the escape reaches the JSON parser unchanged and is decoded there to a
    // NUL. The expected message shows it as a backslash followed by 0.
    EXPECT_FALSE(SceneLoader::LoadBuildList());
    EXPECT_EQ(log.Count(LogLevel::Error, "Scenes/A\\0.json: an asset path cannot hold a NUL byte"), 1);
    // Empties the build list, which belongs to SceneManager and not to this fixture.
    SceneManager::SetBuildList({});
}

// A scene file of one chain of objects, each the only child of the one before, ending in `leaf`.
std::string Chain(int depth, const std::string& leaf = "{}") {
    // With depth 3 and the default leaf the result is {"objects": [{"children": [{"children":
    // [{}]}]}]}: two opened levels, then the leaf. The depth must be at least 1, or no leaf is
    // written.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i)
        text += i + 1 < depth ? R"({"children": [)" : leaf;
    // Closes the depth - 1 levels opened above; the leaf is already complete. The final return
    // closes the list of objects and the file.
    for (int i = 1; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

// Tests both sides of the limit: a chain of kMaxDepth objects is built, and one object more is
// refused.
TEST_F(SceneLoaderTest, ObjectsNestedPastTheLimitAreRefusedAndUpToItBuilt) {
    Scene& scene = SceneManager::ActiveScene();
    assets.Write("Levels/deep.json", Chain(SceneBuilder::kMaxDepth));
    ASSERT_TRUE(SceneLoader::LoadInto(scene, "Levels/deep.json"));
    EXPECT_EQ(scene.ObjectCount(), static_cast<size_t>(SceneBuilder::kMaxDepth));

    assets.Write("Levels/deeper.json", Chain(SceneBuilder::kMaxDepth + 1));
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(scene, "Levels/deeper.json"));
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Levels/deeper.json: objects[0]: objects are nested deeper than 256 levels "
                                       "(children and prefabs placed inside prefabs)"});
    // Still the count from the first chain, so the refused file added nothing to a scene that
    // already had objects.
    EXPECT_EQ(scene.ObjectCount(), static_cast<size_t>(SceneBuilder::kMaxDepth));
}

// An instance takes the place of its prefab's root, so it adds no level of its own. The first file
// is 1 + 200 = 201 deep and fits. The second has 99 objects above the instance, 99 + 200 = 299,
// and passes 256, though neither file does so alone.
TEST_F(SceneLoaderTest, PrefabsInsidePrefabsCountTowardsTheDepth) {
    assets.Write("Prefabs/Half.json", Chain(200));
    assets.Write("Levels/two.json", R"({"objects": [{"name": "Top", "children": [{"prefab": "Prefabs/Half.json"}]}]})");
    assets.Write("Levels/three.json", Chain(100, R"({"prefab": "Prefabs/Half.json"})"));
    Scene& scene = SceneManager::ActiveScene();
    EXPECT_TRUE(SceneLoader::LoadInto(scene, "Levels/two.json"));
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(scene, "Levels/three.json"));
    // The error names Half.json, the file in which the limit is crossed, rather than the scene
    // that was asked for.
    EXPECT_EQ(log.Count(LogLevel::Error, "Prefabs/Half.json: objects[0]: objects are nested deeper than 256"), 1);
    // These are the 201 objects of the first load; the refused one added none.
    EXPECT_EQ(scene.ObjectCount(), 201u);
}

TEST_F(SceneLoaderTest, AChainOfPrefabsEachPlacingTheNextStopsAtTheLimit) {
    // Each file's root is an instance of the next file, so the tree stays one object deep.
    constexpr int files = SceneBuilder::kMaxDepth + 10;
    // File i places file i + 1, and the last one holds a real object. The object depth never
    // exceeds one, so the limit on nested objects cannot stop this chain; prefabs placed inside
    // prefabs need a limit of their own.
    for (int i = 0; i < files; ++i)
        assets.Write("Prefabs/C" + std::to_string(i) + ".json",
                     i + 1 < files ? R"({"objects": [{"prefab": "Prefabs/C)" + std::to_string(i + 1) + R"(.json"}]})"
                                   : R"({"objects": [{"name": "End"}]})");
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(SceneManager::ActiveScene(), "Prefabs/C0.json"));
    EXPECT_EQ(log.Count(LogLevel::Error, "objects[0].prefab: prefabs are placed inside prefabs more than 256 deep"), 1);
    EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 0u);
}

TEST_F(SceneLoaderTest, PrefabsThatMultiplyPastTheObjectLimitAreRefusedBeforeBuilding) {
    // Each level places the one below twice: 2^20 objects from 21 small files.
    assets.Write("Prefabs/P0.json", R"({"objects": [{"name": "Leaf"}]})");
    // Each file uses the one below as its root and again as a child of that root, so the number of
    // objects doubles: P0 gives 1, P1 gives 2, and Pn gives 2^n.
    for (int i = 1; i <= 20; ++i) {
        std::string below = "Prefabs/P" + std::to_string(i - 1) + ".json";
        assets.Write("Prefabs/P" + std::to_string(i) + ".json",
                     R"({"objects": [{"prefab": ")" + below + R"(", "children": [{"prefab": ")" + below + R"("}]}]})");
    }
    assets.Write("Levels/many.json", R"({"objects": [{"prefab": "Prefabs/P20.json"}]})");
    assets.Write("Levels/some.json", R"({"objects": [{"prefab": "Prefabs/P10.json"}]})");
    Scene& scene = SceneManager::ActiveScene();
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(scene, "Levels/many.json"));
    // P20 would expand to 1048576 objects, well past 100000. The error is placed at the list of
    // objects of the requested file, not at one of the prefabs.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Levels/many.json: objects: expands to more than 100000 objects (counting the "
                                       "objects of every prefab it places)"});
    EXPECT_EQ(scene.ObjectCount(), 0u);
    ASSERT_TRUE(SceneLoader::LoadInto(scene, "Levels/some.json"));
    // P10 doubles ten times, 2^10 = 1024, which is under the limit and builds in full.
    EXPECT_EQ(scene.ObjectCount(), 1024u);
}

TEST_F(SceneLoaderTest, AFailedSceneLoadKeepsTheSceneThatWasThere) {
    assets.Write("Levels/good.json", R"({"objects": [{"name": "Kept", "components": [{"type": "Test::Probe"}]}]})");
    // The text is broken by a number too large for a double, so the failure comes from parsing,
    // before New could be built.
    assets.Write("Levels/bad.json", R"({"_note": 1e999, "objects": [{"name": "New"}]})");
    ASSERT_TRUE(SceneManager::LoadSceneFileNow(assets.Root() / "Levels/good.json"));
    SceneObject* kept = SceneManager::ActiveScene().FindRoot("Kept");
    ASSERT_NE(kept, nullptr);
    // Tracks the object itself. A check by name alone would also pass if an equal object had been
    // built anew.
    Ref<SceneObject> handle(*kept);
    // Drops the entry made when Kept was created, so that an empty journal at the end proves that
    // no creation hook ran during the failed load.
    Journal().clear();
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneFileNow(assets.Root() / "Levels/bad.json"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Levels/bad.json: line 1, column 15: number overflow"), 1);
    EXPECT_TRUE(handle);
    EXPECT_EQ(SceneManager::ActiveScene().FindRoot("Kept"), handle.Get());
    EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 1u);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SceneLoaderTest, AFolderGivenAsASceneSaysItIsAFolder) {
    assets.Write("Levels/a.json", R"({"objects": []})");
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(SceneManager::ActiveScene(), "Levels"));
    // The whole list is compared, so the folder must produce this one message and no second error
    // about reading or parsing it.
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"Levels: is a folder, not a file"});
}

// Keeps its reference behind a getter and a setter.
class Holder : public Behaviour {
public:
    Ref<SceneObject> Target() const { return _target; }
    void SetTarget(Ref<SceneObject> target) {
        _target = target;
        // Counts calls of the setter, so that a test can notice one made too early or repeated.
        ++sets;
    }
    int sets = 0;
    // Registers the pair of accessors instead of the member, so loading goes through SetTarget and
    // is counted.
    static void Reflect(TypeBuilder<Holder>& type) { type.Property("target", &Holder::Target, &Holder::SetTarget); }

private:
    Ref<SceneObject> _target;
};

TEST_F(SceneLoaderTest, PropertyHoldingAReferenceIsSetOnceTheReferenceIsResolved) {
    // Registered here rather than in the fixture, and before the load, because the file names the
    // type.
    TypeRegistry::Register<Holder>("Test::Holder");
    assets.Write("Scenes/Held.json", R"({"objects": [
        {"name": "H", "components": [{"type": "Test::Holder", "fields": {"target": {"object": "T"}}}]},
        {"name": "T"}]})");
    Scene& scene = SceneManager::ActiveScene();
    ASSERT_TRUE(SceneLoader::LoadInto(scene, "Scenes/Held.json"));
    auto* holder = scene.FindRoot("H")->GetComponent<Holder>();
    EXPECT_EQ(holder->Target().Get(), scene.FindRoot("T"));
    // T comes after H in the file, so its object may not exist when the field is read. The setter
    // must wait for it and run once, not first with an empty reference and then again.
    EXPECT_EQ(holder->sets, 1);

    // A live copy remaps it to the copy of the target when the target is inside the copied tree.
    SceneObject& t = *scene.FindRoot("T");
    // Moves T under H, so that the target now lies inside the tree about to be copied and becomes
    // child 0 of the copy.
    t.GetTransform().SetParent(&scene.FindRoot("H")->GetTransform());
    SceneObject& copy = Instantiate(*scene.FindRoot("H"));
    EXPECT_EQ(copy.GetComponent<Holder>()->Target().Get(), &copy.GetTransform().GetChild(0)->GetSceneObject());
}

} // namespace
