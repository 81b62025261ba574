/*
 * Covers records, which are plain structs held in a list inside a component and described by their
 * own ReflectRecord. Scene JSON is written to temporary assets and loaded into the active scene,
 * and the values are then checked on the component and again on a live copy of it. A second scene
 * checks how an error inside a record is located.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/Record.h"
#include "data/SceneLoader.h"
#include "data/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"

using namespace eng;

namespace {

// The initial values matter: a field that the JSON leaves out keeps them.
struct Group {
    std::string title = "untitled";
    int weight = 1;
    std::vector<Ref<Transform>> members;
    static void ReflectRecord(RecordBuilder<Group>& record) {
        record.Field("title", &Group::title).Field("weight", &Group::weight).Field("members", &Group::members);
    }
};

class Catalogue : public Behaviour {
public:
    std::vector<Group> groups;
    Hash128 key;
    static void Reflect(TypeBuilder<Catalogue>& type) {
        type.Field("groups", &Catalogue::groups).Field("key", &Catalogue::key);
    }
};

class RecordTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Catalogue>("Test::Catalogue");
        SceneLoader::Install();
    }
    eng::testing::TempAssets assets;
};

TEST_F(RecordTest, RecordsReadFromSceneDataKeepDefaultsAndCopyWithRemappedReferences) {
    // The key is written into the JSON as text and must compare equal after loading, so this also
    // checks the round trip through ToString.
    Hash128 key;
    key.Append(7);
    assets.Write("Scenes/Cat.json", R"({"objects": [{"name": "Cat", "components": [{"type": "Test::Catalogue",
        "fields": {"key": ")" + key.ToString() +
                                        R"(", "groups": [
            {"title": "first", "members": [{"object": "Cat/A"}]},
            {"weight": 3}]}}],
        "children": [{"name": "A"}]}]})");
    Scene& scene = SceneManager::ActiveScene();
    ASSERT_TRUE(SceneLoader::LoadInto(scene, "Scenes/Cat.json"));
    SceneObject& cat = *scene.FindRoot("Cat");
    auto& c = *cat.GetComponent<Catalogue>();
    ASSERT_EQ(c.groups.size(), 2u);
    EXPECT_EQ(c.groups[0].title, "first");
    // The first record gives no weight and keeps 1; the second gives no title and keeps
    // "untitled".
    EXPECT_EQ(c.groups[0].weight, 1);
    EXPECT_EQ(c.groups[1].title, "untitled");
    EXPECT_EQ(c.groups[1].weight, 3);
    EXPECT_EQ(c.groups[0].members[0].Get(), &scene.Find("Cat/A")->GetTransform());
    EXPECT_EQ(c.key, key);

    Catalogue& copy = Instantiate(c, Vector3::Zero(), Quaternion::Identity());
    // The reference sits two levels down, in a list inside a record inside a list, and must still
    // be remapped to the copy's own child A.
    EXPECT_EQ(copy.groups[0].members[0].Get(), copy.GetTransform().GetChild(0));
    EXPECT_EQ(copy.key, key);
}

TEST_F(RecordTest, UnknownRecordFieldIsRefusedWithItsPlace) {
    assets.Write("Scenes/Bad.json", R"({"objects": [{"components": [{"type": "Test::Catalogue",
        "fields": {"groups": [{}, {"wieght": 2}]}}]}]})");
    // Capturing starts before the load, so that its error is recorded.
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(SceneManager::ActiveScene(), "Scenes/Bad.json"));
    // The empty record at index 0 is accepted with its defaults, so the message points to index 1.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{
                  "Scenes/Bad.json: objects[0].components[0].fields.groups: [1]: unknown field 'wieght'"});
}

} // namespace
