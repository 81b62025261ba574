/*
 * Checks scene loading by build index, what survives a load, and what destroy hooks may do while
 * the old scene is torn down. The fixture replaces the file loader, so no scene files are needed.
 * LoadScene only queues a load, which a frame then carries out, while LoadSceneNow finishes before
 * it returns. Ref handles turn false once their object is destroyed, and the tests use this to see
 * what a load removed. Recorder components write hook calls to a shared journal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "support/EngineFixture.h"

using namespace eng;
using eng::testing::Recorder;

namespace {

// Scenes made by a stand-in loader: each scene file name becomes one root object.
class SceneManagerTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::SetBuildList({"First.json", "Second.json"});
        SceneManager::SetLoader([](Scene& scene, const std::filesystem::path& file) {
            // "First.json" gives a root named "First" whose Recorder is tagged "First" too.
            scene.CreateObject(file.stem().string()).AddComponent<Recorder>(file.stem().string());
            return true;
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The build list and loader are static state that outlives the fixture, so they are put
        // back for the tests that follow.
        SceneManager::SetBuildList({});
        SceneManager::SetLoader(nullptr);
    }
};

TEST_F(SceneManagerTest, LoadByIndexHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    Ref<SceneObject> first(SceneManager::ActiveScene().FindRoot("First"));
    ASSERT_TRUE(first);

    SceneManager::LoadScene(1);
    // Between the request and the end of the frame the old scene is still whole and active.
    EXPECT_TRUE(first);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_NE(SceneManager::ActiveScene().FindRoot("Second"), nullptr);
}

TEST_F(SceneManagerTest, IndexOutsideTheBuildListRaises) {
    // The build list has two entries, so 0 and 1 are the only valid indices. A refused index must
    // leave no load queued.
    EXPECT_THROW(SceneManager::LoadScene(2), std::out_of_range);
    EXPECT_THROW(SceneManager::LoadScene(-1), std::out_of_range);
    EXPECT_FALSE(SceneManager::HasPendingLoad());
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveStayAcrossLoads) {
    SceneManager::LoadSceneNow(0);
    SceneObject& keeper = SceneObject::Create("Keeper");
    SceneObject& child = SceneObject::Create("Child", &keeper.GetTransform());
    Ref<SceneObject> keeperRef(keeper), childRef(child);
    SceneManager::SurviveSceneLoads(child); // marks the whole root
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    // Comparing addresses shows that both objects moved into the persistent scene itself, the
    // child along with its root.
    EXPECT_EQ(&keeper.GetScene(), &SceneManager::PersistentScene());
    EXPECT_EQ(&child.GetScene(), &SceneManager::PersistentScene());
}

// Runs a test-given action from its destroy hook.
class OnDestroyAction : public Behaviour {
public:
    std::function<void()> action;
    void OnDestroy() override {
        if (action) action();
    }
};

TEST_F(SceneManagerTest, TeardownHooksDuringALoadMayDestroyOrKeepOtherRoots) {
    // Each pass has A's hook change the set of roots while the load is working through it: first
    // by destroying Other, then by moving it out of the scene.
    for (bool keep : {false, true}) {
        SceneManager::LoadSceneNow(0);
        OnDestroyAction& first = SceneObject::Create("A").AddComponent<OnDestroyAction>();
        Ref<SceneObject> otherRef(SceneObject::Create("Other")); // torn down after A
        first.action = [otherRef, keep] {
            if (keep)
                SceneManager::SurviveSceneLoads(*otherRef);
            else
                DestroyImmediate(*otherRef);
        };
        SceneManager::LoadSceneNow(1);
        EXPECT_EQ(static_cast<bool>(otherRef), keep);
        // When kept, Other outlived the load, so the test removes it itself.
        if (otherRef) DestroyImmediate(*otherRef);
    }
}

TEST_F(SceneManagerTest, ObjectSpawnedByATeardownHookGoesWithTheOldScene) {
    SceneManager::LoadSceneNow(0);
    Ref<SceneObject> spark;
    // spark is captured by reference so that the hook can hand the new object's handle back to the
    // test.
    SceneObject::Create("A").AddComponent<OnDestroyAction>().action = [&spark] {
        SceneObject& s = SceneObject::Create("Spark");
        s.AddComponent<Recorder>("Spark");
        spark = Ref<SceneObject>(s);
    };
    // Clearing here leaves only entries made by the load and the frame after it.
    eng::testing::Journal().clear();
    SceneManager::LoadSceneNow(1);
    EXPECT_FALSE(spark);
    Frames(1);
    auto& journal = eng::testing::Journal();
    // Spark must get its destroy hook but no update, although a frame ran: it never became part of
    // the new scene.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Spark.OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "Spark.OnUpdate"), journal.end());
}

TEST_F(SceneManagerTest, LoadAskedForByATeardownHookDoesNotOutliveAnEngineReset) {
    // The hook asks for a load while the reset is tearing objects down, and that late request must
    // not stay queued afterwards.
    SceneObject::Create("A").AddComponent<OnDestroyAction>().action = [] { SceneManager::LoadScene(1); };
    ResetEngine();
    EXPECT_FALSE(SceneManager::HasPendingLoad());
}

TEST_F(SceneManagerTest, FindFirstObjectOfTypeSeesOnlyActiveObjectsUnlessAsked) {
    SceneObject& a = SceneObject::Create("A");
    a.AddComponent<Recorder>("a");
    a.SetActive(false);
    SceneObject& b = SceneObject::Create("B");
    Recorder& rb = b.AddComponent<Recorder>("b");
    // A was created first but is inactive, so the default search passes over it and returns B's
    // component. With true, A's component is found.
    EXPECT_EQ(SceneManager::FindFirstObjectOfType<Recorder>(), &rb);
    EXPECT_EQ(SceneManager::FindFirstObjectOfType<Recorder>(true)->tag, "a");
}

} // namespace
