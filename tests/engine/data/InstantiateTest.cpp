#include <gtest/gtest.h>

#include "core/Scene.h"
#include "data/SceneLoader.h"
#include "data/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"

using namespace eng;

namespace {

class Linker : public Behaviour {
public:
    Ref<SceneObject> inside;
    Ref<Transform> outside;
    Ref<Linker> self;
    float speed = 1.0f;
    int creates = 0;
    void OnCreate() override { ++creates; }
    static void Reflect(TypeBuilder<Linker>& type) {
        type.Field("inside", &Linker::inside)
            .Field("outside", &Linker::outside)
            .Field("self", &Linker::self)
            .Field("speed", &Linker::speed);
    }
};

class InstantiateTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Linker>("Test::Linker");
        SceneLoader::Install();
    }
};

TEST_F(InstantiateTest, LiveCopyRemapsReferencesInsideTheTreeAndKeepsOthers) {
    SceneObject& world = SceneObject::Create("World");
    SceneObject& original = SceneObject::Create("Original");
    SceneObject& part = SceneObject::Create("Part", &original.GetTransform());
    part.SetLayer(5);
    Linker& link = original.AddComponent<Linker>();
    link.inside = Ref<SceneObject>(part);
    link.outside = Ref<Transform>(world.GetTransform());
    link.self = Ref<Linker>(link);
    link.speed = 7.0f;

    Linker& copy = Instantiate(link, Vector3(3, 0, 0), Quaternion::Identity());
    EXPECT_NE(&copy, &link);
    EXPECT_EQ(copy.creates, 1); // creation hooks ran during the call
    EXPECT_FLOAT_EQ(copy.speed, 7.0f);
    SceneObject& copyRoot = copy.GetSceneObject();
    EXPECT_EQ(copyRoot.GetTransform().Position(), Vector3(3, 0, 0));
    ASSERT_EQ(copyRoot.GetTransform().ChildCount(), 1);
    SceneObject& copyPart = copyRoot.GetTransform().GetChild(0)->GetSceneObject();
    EXPECT_EQ(copy.inside.Get(), &copyPart);
    EXPECT_EQ(copyPart.Layer(), 5);
    EXPECT_EQ(copy.self.Get(), &copy);
    EXPECT_EQ(copy.outside.Get(), &world.GetTransform());
    // The original is untouched.
    EXPECT_EQ(link.inside.Get(), &part);
}

TEST_F(InstantiateTest, InactiveTemplateMakesAnInactiveCopyWithoutHooks) {
    SceneObject& original = SceneObject::Create("Original");
    original.SetActive(false);
    original.AddComponent<Linker>();
    SceneObject& copy = Instantiate(original);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetComponent<Linker>()->creates, 0);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Linker>()->creates, 1);
}

TEST_F(InstantiateTest, PrefabAssetBuildsAFreshTreeEachTime) {
    eng::testing::TempAssets assets;
    assets.Write("Prefabs/Thing.json", R"({"objects": [{"name": "Thing", "components": [
        {"type": "Test::Linker", "fields": {"inside": {"object": "Thing/Part"}, "speed": 2}}],
        "children": [{"name": "Part"}]}]})");
    Prefab& prefab = AssetStore::Load<Prefab>("Prefabs/Thing.json");
    EXPECT_EQ(&AssetStore::Load<Prefab>("Prefabs/./Thing.json"), &prefab); // loaded once
    SceneObject* a = Instantiate(prefab, Vector3(1, 2, 3), Quaternion::Identity());
    SceneObject* b = Instantiate(prefab);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTransform().Position(), Vector3(1, 2, 3));
    auto* la = a->GetComponent<Linker>();
    EXPECT_EQ(la->inside.Get(), &a->GetTransform().GetChild(0)->GetSceneObject());
    EXPECT_EQ(la->creates, 1);
    EXPECT_NE(la->inside.Get(), b->GetComponent<Linker>()->inside.Get());
}

} // namespace
