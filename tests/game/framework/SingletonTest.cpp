/*
 * Checks how the singleton bases choose one instance per concrete class and what becomes of a
 * second one. Each test adds components to scene objects, runs frames so that pending destruction
 * and starts take place, then asks the class for its instance. Components that are expected to
 * vanish are held through Ref, which turns false once its target is gone. The persistence test
 * also replaces the scene list and the loader, which are shared by the whole program, so the
 * fixture puts them back afterwards.
 */
#include <gtest/gtest.h>

#include "core/Lifecycle.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "framework/EditorSingleton.h"
#include "framework/PersistentSingleton.h"
#include "framework/Singleton.h"
#include "framework/SingletonBehaviour.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_Core::Helpers::EditorSingleton;
using Kestrum::_Core::Helpers::PersistentSingleton;
using Kestrum::_Core::Helpers::Singleton;

namespace {

// Counts across ManagerA instances, so an event delivered to a duplicate would show up as a second
// count.
int& LevelEventsHeard() {
    static int count = 0;
    return count;
}

class ManagerA : public Vanto::SingletonBehaviour<ManagerA> {
public:
    static inline int starts = 0; // across instances: a destroyed duplicate cannot be asked afterwards
    void OnStart() override { ++starts; }
    void OnLevelStarted() override { ++LevelEventsHeard(); }
};
class ManagerB : public Vanto::SingletonBehaviour<ManagerB> {};
class Service : public Singleton<Service> {
public:
    int starts = 0;
    void OnStart() override { ++starts; }
};
class OtherService : public Singleton<OtherService> {};
class Keeper : public PersistentSingleton<Keeper> {};
class Finder : public EditorSingleton<Finder> {};

class SingletonTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        LevelEventsHeard() = 0;
    }
    void TearDown() override {
        GameTest::TearDown();
        // The build list and the loader are static and would otherwise carry over into the next
        // test.
        SceneManager::SetBuildList({});
        SceneManager::SetLoader(nullptr);
    }
};

TEST_F(SingletonTest, SecondSingletonBehaviourDestroysItsOwnComponentOnly) {
    // The counter is static and outlives a test, and another test here also starts ManagerA
    // components.
    ManagerA::starts = 0;
    ManagerA& first = SceneObject::Create("First").AddComponent<ManagerA>();
    SceneObject& second = SceneObject::Create("Second");
    second.AddComponent<ManagerB>();
    Ref<ManagerA> duplicateRef(second.AddComponent<ManagerA>());
    EXPECT_EQ(ManagerA::Instance(), &first);
    EXPECT_NE(ManagerB::Instance(), nullptr); // each concrete class has its own instance

    // Sent before a frame has run, so the duplicate has not yet been cleaned up and its silence
    // shows that it never joined the registry.
    Vanto::VantoBehaviour::TriggerLevelStarted();
    EXPECT_EQ(LevelEventsHeard(), 1); // the duplicate was never registered
    Frames(1);
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(ManagerA::starts, 1) << "only the first starts; a duplicate never does";
    EXPECT_EQ(ManagerA::Instance(), &first);
    EXPECT_NE(second.GetComponent<ManagerB>(), nullptr); // its object and other components stay
}

TEST_F(SingletonTest, SecondSingletonDestroysItselfAndTheNextTakesOverOnceTheFirstIsGone) {
    Service& first = SceneObject::Create("First").AddComponent<Service>();
    SceneObject::Create("Other").AddComponent<OtherService>();
    // A Ref is kept because the component removes itself during the next frame and a plain
    // reference would dangle.
    Ref<Service> duplicate(SceneObject::Create("Second").AddComponent<Service>());
    EXPECT_EQ(Service::I(), &first);
    Frames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_NE(OtherService::I(), nullptr);

    Destroy(first.GetSceneObject());
    Frames(1);
    // The slot is emptied when its holder goes, so the accessor returns null rather than a stale
    // pointer, and the next component can claim it.
    EXPECT_EQ(Service::I(), nullptr);
    Service& next = SceneObject::Create("Next").AddComponent<Service>();
    EXPECT_EQ(Service::I(), &next);

    ManagerA& manager = SceneObject::Create("M").AddComponent<ManagerA>();
    ASSERT_EQ(ManagerA::Instance(), &manager);
    Destroy(manager.GetSceneObject());
    Frames(1);
    EXPECT_EQ(ManagerA::Instance(), nullptr);
    ManagerA& nextManager = SceneObject::Create("M2").AddComponent<ManagerA>();
    EXPECT_EQ(ManagerA::Instance(), &nextManager);
}

TEST_F(SingletonTest, EditorSingletonIsFoundOnFirstUseOnceOneExists) {
    // The failed lookup must not be remembered, or the finder created next would stay unseen.
    EXPECT_EQ(Finder::I(), nullptr);
    Finder& finder = SceneObject::Create("F").AddComponent<Finder>();
    EXPECT_EQ(Finder::I(), &finder);
}

TEST_F(SingletonTest, PersistentSingletonSurvivesALoadAndTheNewCopyGoes) {
    SceneManager::SetBuildList({"One.json", "Two.json"});
    // The path is ignored: whichever scene is loaded gets a fresh Keeper, so the second load is
    // sure to bring a rival for the first.
    SceneManager::SetLoader([](Scene& scene, const std::filesystem::path&) {
        scene.CreateObject("Copy").AddComponent<Keeper>();
        return true;
    });
    SceneManager::LoadSceneNow(0);
    Keeper* first = Keeper::I();
    ASSERT_NE(first, nullptr);
    // Unlike LoadSceneNow above, this request is carried out while frames run, so the result is
    // checked only after two of them.
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_EQ(Keeper::I(), first);
    // The first keeper's object now belongs to the persistent scene, which is why replacing the
    // active scene did not destroy it.
    EXPECT_EQ(&first->GetSceneObject().GetScene(), &SceneManager::PersistentScene());
    // The new scene's object is still found by name; only its Keeper component was removed.
    EXPECT_EQ(SceneManager::ActiveScene().FindRoot("Copy")->GetComponent<Keeper>(), nullptr);
}

} // namespace
