/*
 * Exercises Instantiate on live objects, on components and on prefabs. Linker carries references
 * into and out of its own tree, so comparing addresses after a copy shows which ones were
 * remapped, and Wrecker destroys an object while the copy is still being created. Both types are
 * registered in SetUp under the names that the JSON in the prefab tests uses. Object counts of the
 * active scene show whether anything was left behind.
 */
#include <gtest/gtest.h>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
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
    // Not registered in Reflect, unlike the fields above. The tests read it as the number of times
    // the hook ran on this one instance.
    int creates = 0;
    void OnCreate() override { ++creates; }
    static void Reflect(TypeBuilder<Linker>& type) {
        type.Field("inside", &Linker::inside)
            .Field("outside", &Linker::outside)
            .Field("self", &Linker::self)
            .Field("speed", &Linker::speed);
    }
};

// Destroys another object of its file from its creation hook.
class Wrecker : public Behaviour {
public:
    Ref<SceneObject> victim;
    void OnCreate() override {
        // The test guards the dereference when victim was not set.
        if (victim) DestroyImmediate(*victim);
    }
    static void Reflect(TypeBuilder<Wrecker>& type) { type.Field("victim", &Wrecker::victim); }
};

class InstantiateTest : public eng::testing::EngineTest {
protected:
    // The base fixture is set up first, and both types are registered before a test parses JSON
    // that names them.
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::Register<Linker>("Test::Linker");
        TypeRegistry::Register<Wrecker>("Test::Wrecker");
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

    // Passing a component copies the whole object that owns it, children included, and returns the
    // matching component of the copy.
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
    // World lies outside the copied tree and has no counterpart in it, so the reference still
    // leads to the same object.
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
    // The hook waits for activation: the count is 0 while the copy is inactive and becomes 1 after
    // SetActive(true).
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
    // The path differs in spelling by "./", yet the same address must come back, so both spellings
    // have to lead to one loaded asset.
    EXPECT_EQ(&AssetStore::Load<Prefab>("Prefabs/./Thing.json"), &prefab); // loaded once
    SceneObject* a = Instantiate(prefab, Vector3(1, 2, 3), Quaternion::Identity());
    SceneObject* b = Instantiate(prefab);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTransform().Position(), Vector3(1, 2, 3));
    auto* la = a->GetComponent<Linker>();
    EXPECT_EQ(la->inside.Get(), &a->GetTransform().GetChild(0)->GetSceneObject());
    EXPECT_EQ(la->creates, 1);
    // The reference in each instance leads to that instance's own Part; sharing one would mean
    // that the prefab's tree had been reused.
    EXPECT_NE(la->inside.Get(), b->GetComponent<Linker>()->inside.Get());
}

TEST_F(InstantiateTest, CopyPlacedUnderItsOwnOriginalCopiesTheOriginalTreeOnly) {
    SceneObject& original = SceneObject::Create("Original");
    SceneObject::Create("Part", &original.GetTransform());
    // The copy is attached to the very tree being copied. If the children were walked after
    // attaching, the copy could meet itself and grow without end.
    SceneObject& copy = Instantiate(original, &original.GetTransform());
    ASSERT_EQ(original.GetTransform().ChildCount(), 2);
    // Part was there first at index 0, so the copy comes second.
    EXPECT_EQ(original.GetTransform().GetChild(1), &copy.GetTransform());
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    EXPECT_EQ(copy.GetTransform().GetChild(0)->Name(), "Part");
    EXPECT_EQ(copy.GetTransform().GetChild(0)->ChildCount(), 0);
}

TEST_F(InstantiateTest, BrokenPrefabUnderAParentLeavesNothingBehind) {
    // The field speed is a float, so the string "fast" makes building fail for an object that also
    // has a child and a parent waiting for it.
    Prefab broken(Json::parse(R"({"objects": [{"name": "Thing", "children": [{"name": "Part"}],
        "components": [{"type": "Test::Linker", "fields": {"speed": "fast"}}]}]})"),
                  "Prefabs/Broken.json");
    SceneObject& holder = SceneObject::Create("Holder");
    LogCapture log;
    EXPECT_EQ(Instantiate(broken, &holder.GetTransform()), nullptr);
    EXPECT_EQ(Instantiate(broken, Vector3(1, 0, 0), Quaternion::Identity(), &holder.GetTransform()), nullptr);
    // Each of the two overloads above reports the error once, which gives 2.
    EXPECT_EQ(log.Count(LogLevel::Error, "Prefabs/Broken.json: objects[0].components[0].fields.speed"), 2);
    EXPECT_EQ(holder.GetTransform().ChildCount(), 0);
    // Holder is the one object left, so neither Thing nor Part survived in the scene outside the
    // parent.
    EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 1u);
}

TEST_F(InstantiateTest, CreationHookMayDestroyAnotherRootOfTheTemplate) {
    // The victim of A is the second root of the same prefab, so the hook removes B while
    // Instantiate is still working through the pair.
    Prefab pair(Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Test::Wrecker", "fields": {"victim": {"object": "B"}}}]},
        {"name": "B"}]})"),
                "Prefabs/Pair.json");
    SceneObject* a = Instantiate(pair, Vector3(1, 0, 0), Quaternion::Identity());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "A");
    // Two roots were built and B was destroyed, which leaves 1.
    EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 1u);
}

TEST_F(InstantiateTest, LiveCopyOfAVeryDeepTreeKeepsItsShapeAndReferences) {
    // Deep enough that copying with one nested call per level would risk running out of stack.
    constexpr int depth = 20000;
    SceneObject& original = SceneObject::Create("Level0");
    SceneObject* deepest = &original;
    for (int i = 1; i < depth; ++i)
        deepest = &SceneObject::Create("Level" + std::to_string(i), &deepest->GetTransform());
    Linker& link = original.AddComponent<Linker>();
    link.inside = Ref<SceneObject>(*deepest);

    SceneObject& copy = Instantiate(original, Vector3(1, 2, 3), Quaternion::Identity());
    // The original and the copy have 20000 objects each, so the scene holds 40000.
    EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), static_cast<size_t>(2 * depth));
    SceneObject* walk = &copy;
    int levels = 1;
    // Walks with a loop rather than recursion, so the check itself needs no deep stack. It starts
    // at 1 because the root counts as a level.
    while (!walk->GetTransform().Children().empty()) {
        walk = &walk->GetTransform().Children().front()->GetSceneObject();
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(walk->Name(), deepest->Name());
    EXPECT_EQ(copy.GetComponent<Linker>()->inside.Get(), walk);

    // Both chains go leaf first, so that the engine reset after the test meets no deep tree: this test is about
    // the copy; the depth of teardown has tests of its own.
    for (SceneObject* leaf : {deepest, walk})
        while (leaf) {
            // The parent is read before the leaf is destroyed, since the transform goes away with
            // its object. A root has no parent, which ends the loop.
            Transform* parent = leaf->GetTransform().Parent();
            DestroyImmediate(*leaf);
            leaf = parent ? &parent->GetSceneObject() : nullptr;
        }
    EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 0u);
}

} // namespace
