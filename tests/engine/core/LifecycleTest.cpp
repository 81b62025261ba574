/*
 * Pins down which hooks a Behaviour gets, in what order, and what survives when hooks create, move
 * or destroy objects while the engine is walking them. Recorder components write their tag and the
 * hook's name to a shared journal; a test acts, runs frames and compares what Take returns. Small
 * behaviours act from inside a hook, and Ref handles tell whether an object still exists once a
 * plain reference would dangle. Destroy waits for the end of the frame, whereas DestroyImmediate
 * does its work within the call.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <stdexcept>

#include "core/FrameLoop.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "support/EngineFixture.h"

using namespace eng;
using eng::testing::Journal;
using eng::testing::Recorder;

namespace {

class LifecycleTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is shared by the whole program, so entries of an earlier test would
        // otherwise show up in this one.
        Journal().clear();
    }
    // Copies the journal and then empties it, so each expectation covers just the calls since the
    // last Take. Several tests call it and drop the result to discard the hooks of their own
    // set-up.
    static std::vector<std::string> Take() {
        auto j = Journal();
        Journal().clear();
        return j;
    }
};

using Calls = std::vector<std::string>;

// A frame of 0.02 s is exactly one physics step, hence one OnFixedUpdate in each frame.
TEST_F(LifecycleTest, ObjectCreatedActiveRunsCreateAndEnableAtOnceThenStartBeforeFirstUpdate) {
    SceneObject& o = SceneObject::Create("A");
    o.AddComponent<Recorder>("A");
    EXPECT_EQ(Take(), (Calls{"A.OnCreate", "A.OnEnable"}));
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), (Calls{"A.OnStart", "A.OnFixedUpdate", "A.OnUpdate", "A.OnLateUpdate"}));
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), (Calls{"A.OnFixedUpdate", "A.OnUpdate", "A.OnLateUpdate"}));
}

// OnCreate runs once, at the first activation; switching the object off and on again repeats only
// OnDisable and OnEnable. OnStart still waits for a frame.
TEST_F(LifecycleTest, ObjectCreatedInactiveWaitsForItsFirstActivation) {
    SceneObject& o = SceneObject::Create("A");
    o.SetActive(false);
    o.AddComponent<Recorder>("A");
    Frames(2);
    EXPECT_TRUE(Take().empty());

    o.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"A.OnCreate", "A.OnEnable"}));
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"A.OnDisable", "A.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"A.OnStart", "A.OnFixedUpdate", "A.OnUpdate", "A.OnLateUpdate"}));
}

// The child is never switched off itself; it is inactive because its parent is. On activation the
// parent finishes both of its hooks before the child gets its first.
TEST_F(LifecycleTest, ParentActivationReachesChildrenInHierarchyOrder) {
    SceneObject& parent = SceneObject::Create("P");
    parent.SetActive(false);
    parent.AddComponent<Recorder>("P");
    SceneObject& child = SceneObject::Create("C", &parent.GetTransform());
    child.AddComponent<Recorder>("C");
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable"}));
}

// Being enabled is separate from the object being active: activation alone brings OnCreate, and
// the other hooks wait until SetEnabled(true).
TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButNotEnabledOrStarted) {
    SceneObject& o = SceneObject::Create("A");
    o.SetActive(false);
    Recorder& r = o.AddComponent<Recorder>("A");
    r.SetEnabled(false);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"A.OnCreate"}));
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"A.OnEnable", "A.OnStart", "A.OnFixedUpdate", "A.OnUpdate", "A.OnLateUpdate"}));
}

// Destroys another object from its update hook.
class Destroyer : public Behaviour {
public:
    Ref<SceneObject> victim;
    bool victimPresentAfterDestroy = false;
    void OnUpdate() override {
        if (!victim) return;
        Destroy(*victim);
        victimPresentAfterDestroy = static_cast<bool>(victim);
        // Without the reset, a later update in the same frame or the next would find the handle
        // still set; an empty one makes OnUpdate return at once.
        victim.Reset();
    }
};

TEST_F(LifecycleTest, DestroyMidFrameKeepsTheObjectUntilTheEndOfTheFrame) {
    SceneObject& killer = SceneObject::Create("K");
    SceneObject& victim = SceneObject::Create("V");
    victim.AddComponent<Recorder>("V");
    SceneObject& child = SceneObject::Create("VC", &victim.GetTransform());
    child.AddComponent<Recorder>("VC");
    // The objects are freed at the end of the second frame, when `victim` and `child` would
    // dangle; the handles can still be tested then.
    Ref<SceneObject> victimRef(victim), childRef(child);
    Frames(1);
    Take();

    killer.AddComponent<Destroyer>().victim = victimRef;
    Frames(1); // the destroyer starts this frame and destroys in its update
    Destroyer& d = *killer.GetComponent<Destroyer>();
    EXPECT_TRUE(d.victimPresentAfterDestroy);
    // Still present for the rest of the frame, so its late hook ran; then disable and destroy, children too.
    EXPECT_EQ(Take(), (Calls{"V.OnFixedUpdate", "VC.OnFixedUpdate", "V.OnUpdate", "VC.OnUpdate", "V.OnLateUpdate",
                             "VC.OnLateUpdate", "V.OnDisable", "V.OnDestroy", "VC.OnDisable", "VC.OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

// Until the frame ends the component is still in its object's list, so the count stays 2 and the
// handle stays valid; afterwards only "B" is left.
TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObjectAndSiblings) {
    SceneObject& o = SceneObject::Create("A");
    Recorder& a = o.AddComponent<Recorder>("A");
    o.AddComponent<Recorder>("B");
    Ref<Recorder> ref(a);
    Take();
    Destroy(a);
    EXPECT_TRUE(ref);
    EXPECT_EQ(o.Components().size(), 2u);
    Frames(1);
    EXPECT_FALSE(ref);
    ASSERT_EQ(o.Components().size(), 1u);
    EXPECT_EQ(static_cast<Recorder&>(*o.Components()[0]).tag, "B");
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksDuringTheCall) {
    SceneObject& o = SceneObject::Create("A");
    Recorder& a = o.AddComponent<Recorder>("A");
    Take();
    DestroyImmediate(a);
    EXPECT_EQ(Take(), (Calls{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_TRUE(o.Components().empty());
}

TEST_F(LifecycleTest, StaleHandleTestsFalseAndRefusesDereference) {
    Ref<SceneObject> ref(SceneObject::Create("A"));
    ASSERT_TRUE(ref);
    DestroyImmediate(*ref);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_THROW(ref->Name(), StaleReferenceError);
    try {
        ref->Name();
    } catch (const StaleReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("of type SceneObject"), std::string::npos) << e.what();
    }
    // A new object that reuses the slot does not revive the old handle.
    Ref<SceneObject> fresh(SceneObject::Create("B"));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(fresh);
}

// Destroys a sibling component at once from its disable hook.
class SiblingKiller : public Behaviour {
public:
    Ref<Behaviour> sibling;
    void OnDisable() override {
        if (sibling) DestroyImmediate(*sibling);
    }
};

// The killer is added first, so its OnDisable runs before the sibling's turn. The sibling gets its
// two hooks once, from DestroyImmediate, and the walk over the components must then cope with a
// list that has become shorter.
TEST_F(LifecycleTest, HookThatDestroysASiblingAtOnceDuringDeactivationAndTeardown) {
    for (bool destroyObject : {false, true}) {
        SceneObject& o = SceneObject::Create("A");
        SiblingKiller& killer = o.AddComponent<SiblingKiller>();
        killer.sibling = Ref<Behaviour>(o.AddComponent<Recorder>("B"));
        Take();
        if (destroyObject)
            DestroyImmediate(o);
        else
            o.SetActive(false);
        // The sibling went before its own turn came: no disable or destroy hook of a freed behaviour runs.
        EXPECT_EQ(Take(), (Calls{"B.OnDisable", "B.OnDestroy"}));
        if (!destroyObject) {
            EXPECT_EQ(o.Components().size(), 1u);
        }
    }
}

// Runs a test-given action from one of its hooks.
class Hooked : public Behaviour {
public:
    std::function<void(Hooked&)> onEnable, onDisable, onDestroy;
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

TEST_F(LifecycleTest, ActivationGoesOnWhenAHookDestroysAnEarlierSibling) {
    SceneObject& o = SceneObject::Create("A");
    // The object is off while it is being built, because AddComponent on an active object runs
    // OnEnable at once, before `onEnable` could be assigned.
    o.SetActive(false);
    Recorder& first = o.AddComponent<Recorder>("Q");
    // Removing Q moves the components after it one place down. A walk that simply counted on from
    // its old index would pass over R.
    o.AddComponent<Hooked>().onEnable = [&first](Hooked&) { DestroyImmediate(first); };
    o.AddComponent<Recorder>("R");
    o.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"Q.OnCreate", "Q.OnEnable", "Q.OnDisable", "Q.OnDestroy", "R.OnCreate", "R.OnEnable"}));
}

// Once the hook has freed the object there is nothing left to walk: R, next in line, gets not even
// OnCreate, and the journal stays empty through the following frame.
TEST_F(LifecycleTest, ActivationStopsWhenAHookDestroysItsOwnObject) {
    SceneObject& o = SceneObject::Create("A");
    o.SetActive(false);
    o.AddComponent<Hooked>().onEnable = [](Hooked& self) { DestroyImmediate(self.GetSceneObject()); };
    o.AddComponent<Recorder>("R");
    Ref<SceneObject> ref(o);
    o.SetActive(true);
    EXPECT_FALSE(ref);
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

// The recorder is added while its object is already being torn down. It must go with the object,
// since an entry left in the update list would be called after the behaviour was freed.
TEST_F(LifecycleTest, ComponentAddedByATeardownHookLeavesTheFrameLists) {
    SceneObject& o = SceneObject::Create("A");
    o.AddComponent<Hooked>().onDestroy = [](Hooked& self) { self.GetSceneObject().AddComponent<Recorder>("Late"); };
    DestroyImmediate(o);
    Take();
    Frames(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(FrameLoop::UpdateListSize(), 0u);
}

TEST_F(LifecycleTest, ObjectReactivatedByADisableHookKeepsEveryBehaviourRunning) {
    SceneObject& o = SceneObject::Create("A");
    Hooked& first = o.AddComponent<Hooked>();
    o.AddComponent<Recorder>("R");
    first.onDisable = [](Hooked& self) {
        // Cleared first so that the hook acts once; a later deactivation would otherwise be undone
        // again.
        self.onDisable = nullptr;
        self.GetSceneObject().SetActive(true);
    };
    Take();
    o.SetActive(false);
    EXPECT_TRUE(o.ActiveInHierarchy());
    Frames(1);
    // R has neither OnDisable nor OnEnable here: the object was active again before the
    // deactivation reached R, so R simply carries on and gets its first start.
    EXPECT_EQ(Take(), (Calls{"R.OnStart", "R.OnFixedUpdate", "R.OnUpdate", "R.OnLateUpdate"}));
}

TEST_F(LifecycleTest, ChildTakenOutOfADestroyedParentCanStillBeDestroyed) {
    SceneObject& parent = SceneObject::Create("P");
    Ref<SceneObject> child(SceneObject::Create("C", &parent.GetTransform()));
    // The handle is captured by value, so the hook holds its own copy. Moving the child to the
    // root in the parent's OnDestroy saves it from the parent's end.
    parent.AddComponent<Hooked>().onDestroy = [child](Hooked&) { child->GetTransform().SetParent(nullptr); };
    Destroy(parent);
    Frames(1);
    ASSERT_TRUE(child);
    // The rescued child must not keep any mark of the earlier destruction that would make this
    // second request be ignored.
    Destroy(*child);
    Frames(1);
    EXPECT_FALSE(child);
}

// C1 is torn down before C2, and its hook moves C2 to the root in time. C2 then gets no OnDisable
// or OnDestroy, and its next frame has no second OnStart either.
TEST_F(LifecycleTest, ChildTakenOutByASiblingsDestroyHookKeepsRunning) {
    SceneObject& parent = SceneObject::Create("P");
    SceneObject& first = SceneObject::Create("C1", &parent.GetTransform());
    SceneObject& second = SceneObject::Create("C2", &parent.GetTransform());
    second.AddComponent<Recorder>("C2");
    Ref<SceneObject> kept(second);
    first.AddComponent<Hooked>().onDestroy = [kept](Hooked&) { kept->GetTransform().SetParent(nullptr); };
    Frames(1);
    Take();
    DestroyImmediate(parent);
    ASSERT_TRUE(kept);
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"C2.OnFixedUpdate", "C2.OnUpdate", "C2.OnLateUpdate"}));
}

// The hook runs while the parent's activation is visiting its children. It first moves C2 out,
// then frees the parent along with C1, whose hook is still running; the visit has to end there,
// and C2, now a root, must still come out active.
TEST_F(LifecycleTest, ChildHookThatDestroysTheParentDuringActivationEndsTheVisit) {
    SceneObject& parent = SceneObject::Create("P");
    parent.SetActive(false);
    SceneObject& first = SceneObject::Create("C1", &parent.GetTransform());
    Ref<SceneObject> second(SceneObject::Create("C2", &parent.GetTransform()));
    first.AddComponent<Hooked>().onEnable = [second, &parent](Hooked&) {
        second->GetTransform().SetParent(nullptr);
        DestroyImmediate(parent);
    };
    parent.SetActive(true);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->ActiveInHierarchy());
}

TEST_F(LifecycleTest, HookThatDestroysItselfAndThrowsIsReportedWithoutTouchingIt) {
    SceneObject& o = SceneObject::Create("A");
    o.AddComponent<Hooked>().onEnable = [](Hooked& self) {
        DestroyImmediate(self);
        throw std::runtime_error("gone");
    };
    // The action was assigned after AddComponent had already run OnEnable, so it takes switching
    // the object off and on to call it. The behaviour is freed by the time the exception arrives,
    // so the report can't read anything from it.
    LogCapture log;
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(log.Count(LogLevel::Error, "gone"), 1);
}

class Quiet : public Behaviour {}; // overrides no hook
class Thrower : public Behaviour {
public:
    void OnUpdate() override { throw std::runtime_error("boom"); }
};

// The update list holds two entries, the Thrower and the Recorder, as Quiet has no OnUpdate of its
// own. The Thrower stays listed after its exception, giving one error in each of the two frames,
// and R behind it misses no hook.
TEST_F(LifecycleTest, OnlyOverriddenHooksAreListedAndAThrowingHookEndsOnlyItsOwnWork) {
    SceneObject& o = SceneObject::Create("A");
    o.AddComponent<Quiet>();
    EXPECT_EQ(FrameLoop::UpdateListSize(), 0u);
    o.AddComponent<Thrower>();
    o.AddComponent<Recorder>("R");
    EXPECT_EQ(FrameLoop::UpdateListSize(), 2u);
    Take();
    LogCapture log;
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in OnUpdate of 'A' (Thrower): boom"), 2);
    EXPECT_EQ(Take(), (Calls{"R.OnStart", "R.OnFixedUpdate", "R.OnUpdate", "R.OnLateUpdate", "R.OnFixedUpdate",
                             "R.OnUpdate", "R.OnLateUpdate"}));
}

// Has no tie to Behaviour, so a lookup by this type has to find it through the component's actual
// class.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Greet() const = 0;
};
class Greeter : public Behaviour, public IGreeter {
public:
    int Greet() const override { return 7; }
};

// GetComponent looks at the object alone, the other two look down or up the tree. A search among
// children leaves out inactive objects unless passed true. A handle held through the interface
// goes stale just like one to the component.
TEST_F(LifecycleTest, ComponentLookupByTypeAndInterfaceThroughTheHierarchy) {
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& mid = SceneObject::Create("Mid", &root.GetTransform());
    SceneObject& leaf = SceneObject::Create("Leaf", &mid.GetTransform());
    Greeter& g = mid.AddComponent<Greeter>();
    EXPECT_EQ(root.GetComponent<IGreeter>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<IGreeter>(), &g);
    EXPECT_EQ(leaf.GetComponentInParent<Greeter>(), &g);
    Ref<IGreeter> viaInterface(static_cast<IGreeter*>(&g));
    EXPECT_EQ(viaInterface->Greet(), 7);
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<IGreeter>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<IGreeter>(true), &g);
    DestroyImmediate(mid);
    EXPECT_FALSE(viaInterface);
}

TEST_F(LifecycleTest, StartRunsBeforeTheFramesPhysicsSteps) {
    SceneObject& o = SceneObject::Create("A");
    o.AddComponent<Recorder>("A");
    Take();
    Frames(1, 0.04f); // two physics steps
    EXPECT_EQ(Take(), (Calls{"A.OnStart", "A.OnFixedUpdate", "A.OnFixedUpdate", "A.OnUpdate", "A.OnLateUpdate"}));
}

// Creates one recorder from the hook named by `when`.
class Spawner : public Behaviour {
public:
    std::string when;
    bool done = false;
    void Spawn(const char* hook) {
        // `done` limits each spawner to one object; the hooks run again in later steps and frames.
        if (done || when != hook) return;
        done = true;
        SceneObject::Create("B").AddComponent<Recorder>("B");
    }
    void OnFixedUpdate() override { Spawn("fixed"); }
    void OnUpdate() override { Spawn("update"); }
};

// B's start comes after the physics steps but before the update of the same frame, so the step in
// between passes B by and no OnUpdate runs before OnStart.
TEST_F(LifecycleTest, BehaviourCreatedInAPhysicsStepStartsBeforeItsFirstUpdate) {
    SceneObject::Create("S").AddComponent<Spawner>().when = "fixed";
    Frames(1, 0.04f); // the second step of this frame comes after B's creation, but B has not started yet
    EXPECT_EQ(Take(), (Calls{"B.OnCreate", "B.OnEnable", "B.OnStart", "B.OnUpdate", "B.OnLateUpdate"}));
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), (Calls{"B.OnFixedUpdate", "B.OnUpdate", "B.OnLateUpdate"}));
}

// Created during the update, B gets no OnLateUpdate in that frame, because it has not started.
TEST_F(LifecycleTest, BehaviourCreatedDuringAFrameStartsBeforeTheNextFramesPhysicsSteps) {
    SceneObject::Create("S").AddComponent<Spawner>().when = "update";
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), (Calls{"B.OnCreate", "B.OnEnable"}));
    Frames(1, 0.02f);
    EXPECT_EQ(Take(), (Calls{"B.OnStart", "B.OnFixedUpdate", "B.OnUpdate", "B.OnLateUpdate"}));
}

// A destroy hook that makes a new object of its own kind and destroys that too: a chain without end.
class Chain : public Behaviour {
public:
    // Shared by the whole chain and kept between tests, so each test sets it back to 0 before it
    // starts.
    static inline int destroyed = 0;
    bool immediate = false;
    void OnDestroy() override {
        ++destroyed;
        SceneObject& next = SceneObject::Create("Link");
        next.AddComponent<Chain>().immediate = immediate;
        // With `immediate` set, the new object is only created: the scene teardown that called
        // this hook finds it still there and has to destroy it in turn.
        if (!immediate) Destroy(next);
    }
};

TEST_F(LifecycleTest, DestroyHooksThatKeepDestroyingStopAfterALimitWithOneErrorNamingTheObject) {
    Chain::destroyed = 0;
    Destroy(SceneObject::Create("First").AddComponent<Chain>().GetSceneObject());
    LogCapture log;
    Frames(1);
    EXPECT_LE(Chain::destroyed, 10);
    auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The error names a "Link" and not "First", as the limit is reached further down the chain.
    EXPECT_NE(errors[0].find("'Link'"), std::string::npos) << errors[0];
    // After giving up, the engine must leave neither a waiting request nor an object behind;
    // otherwise the two further frames would take up the chain again and log a second error.
    EXPECT_EQ(Lifecycle::PendingDestroyCount(), 0u);
    EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 0u);
    Frames(2);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
}

// Here nothing calls Destroy: Reset empties the scene, and each destroyed object puts a new one
// in. The same limit of rounds and the single error apply.
TEST_F(LifecycleTest, SceneTeardownWhoseHooksKeepCreatingFollowsTheSameRule) {
    Chain::destroyed = 0;
    SceneObject::Create("First").AddComponent<Chain>().immediate = true;
    LogCapture log;
    SceneManager::Reset();
    EXPECT_LE(Chain::destroyed, 10);
    auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Link'"), std::string::npos) << errors[0];
}

// Built by code, far deeper than any file may nest.
SceneObject& DeepTree(int depth) {
    SceneObject& root = SceneObject::Create("Deep");
    Transform* parent = &root.GetTransform();
    // Counts from 1 because the root is a level too: a depth of 20000 is the root and 19999
    // objects below it, in one chain. Each new object becomes the parent of the next.
    for (int i = 1; i < depth; ++i)
        parent = &SceneObject::Create("N", parent).GetTransform();
    parent->GetSceneObject().AddComponent<Recorder>("Leaf");
    return root;
}

// Runs `work` on a thread with a small stack, so work whose stack use grows with the depth of a tree fails at a
// depth the default stack would still have room for.
void OnSmallStack(const std::function<void()>& work) {
#ifdef __EMSCRIPTEN__
    // A browser build has no threads; the work runs on the main stack, which is small there anyway.
    work();
    return;
#endif
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Spread over 20000 levels, 512 KiB leaves about 26 bytes a level, too little for a function
    // that calls itself once for each.
    pthread_attr_setstacksize(&attributes, 512 * 1024);
    pthread_t thread;
    // It captures nothing and so converts to the plain function pointer pthread_create takes;
    // `work` travels as the void pointer instead.
    auto run = [](void* w) -> void* {
        (*static_cast<const std::function<void()>*>(w))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    // Waiting here keeps `work`, which belongs to the caller, alive while the thread uses it, and
    // keeps the engine in use by one thread at a time.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Each way of walking the tree gets its turn: destruction at the end of a frame, destruction at
// once, reading a world position, switching off and on, and scene teardown.
TEST_F(LifecycleTest, VeryDeepTreesAreDestroyedAndTornDownWithoutRecursion) {
    OnSmallStack([] {
        constexpr int Depth = 20000;
        Destroy(DeepTree(Depth));
        FrameLoop::RunFrames(1, 0.02f);
        EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 0u);

        DestroyImmediate(DeepTree(Depth));
        EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 0u);

        SceneObject& deep = DeepTree(Depth);
        deep.GetTransform().SetLocalPosition({1, 0, 0});
        const Transform* leaf = &deep.GetTransform();
        while (leaf->ChildCount() > 0)
            leaf = leaf->GetChild(0);
        // Only the root was moved, so the leaf's position has to be worked out through the whole
        // chain of parents.
        EXPECT_EQ(leaf->Position(), Vector3(1, 0, 0));
        deep.SetActive(false);
        deep.SetActive(true);
        // Drops the entries of the earlier trees and of the switching off and on, so that what
        // remains comes from the teardown alone.
        Journal().clear();
        SceneManager::Reset();
        EXPECT_EQ(Journal(), (Calls{"Leaf.OnDisable", "Leaf.OnDestroy"}));
    });
}

} // namespace
