/*
 * Pins down the order in which two kinds of pool hand out copies of a template. The ring pool
 * fills up to a fixed size and then goes round its copies, whether or not they are still in use.
 * The lifetime pool reuses only what came back through PoolableObject::DestroyWithPooling(), and
 * clones when nothing is waiting. SetUp() gives each test a new template carrying the component
 * that returns a copy and a counter for its hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "support/GameFixture.h"
#include "utilities/LifetimePool.h"
#include "utilities/NonLifetimePool.h"
#include "utilities/PoolableObject.h"

using namespace eng;
using namespace Kestrum::_ObjectPooling;

namespace {

// Counts how often each copy is switched on and off, to show the hooks a hand-out runs.
class HookCounter : public Behaviour {
public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class ObjectPoolTest : public eng::testing::GameTest {
protected:
    // The registration initialises a function-local static through a comma expression, so it
    // happens once per process although this runs before each test.
    void SetUp() override {
        GameTest::SetUp();
        // Live copies take only registered component types along.
        static const bool registered = (TypeRegistry::Register<HookCounter>("Test::HookCounter"), true);
        (void)registered;
        templateObject = &SceneObject::Create("Bullet");
        templateObject->AddComponent<HookCounter>();
        templateObject->AddComponent<PoolableObject>();
    }
    // Points at an object that belongs to the scene; the last test destroys it on purpose and must
    // not use the pointer afterwards.
    SceneObject* templateObject = nullptr;
};

TEST_F(ObjectPoolTest, RingPoolCreatesUpToItsSizeThenCyclesAndReplacesWhatWasDestroyed) {
    EXPECT_THROW(NonLifetimePool::CreatePool(*templateObject, 0), std::invalid_argument);
    auto pool = NonLifetimePool::CreatePool(*templateObject, 3);
    std::vector<SceneObject*> handed;
    // With three copies, hand-out i gives copy i % 3, so the seventh (i = 6) is the first copy
    // again, moved to its new position.
    for (int i = 0; i < 7; ++i)
        handed.push_back(pool->Instantiate(Vector3(static_cast<float>(i), 0, 0), nullptr));
    EXPECT_EQ(pool->Count(), 3u);
    EXPECT_NE(handed[0], handed[1]);
    EXPECT_NE(handed[1], handed[2]);
    EXPECT_EQ(handed[3], handed[0]);
    EXPECT_EQ(handed[4], handed[1]);
    EXPECT_EQ(handed[5], handed[2]);
    EXPECT_EQ(handed[6], handed[0]);
    EXPECT_EQ(handed[6]->GetTransform().Position(), Vector3(6, 0, 0));

    // The Ref tells whether the object is gone; comparing addresses would not do, since a new
    // object may get the old one's memory.
    Ref<SceneObject> gone(handed[1]);
    DestroyImmediate(*handed[1]); // destroyed from outside: the next turn makes a fresh one
    // Seven hand-outs leave the turn at 7 % 3 = 1, the destroyed copy's place. That place must be
    // refilled, not skipped in favour of handed[2].
    SceneObject* next = pool->Instantiate(nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(gone);
    EXPECT_NE(next, handed[2]);
    EXPECT_EQ(pool->Count(), 3u);
}

TEST_F(ObjectPoolTest, LifetimePoolHandsBackReturnsInReturnOrderAndClonesOnlyWhenNoneWaits) {
    auto pool = LifetimePool::CreatePool(*templateObject->GetComponent<PoolableObject>());
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({5, 5, 5});
    SceneObject* a = pool->Instantiate(&parent.GetTransform());
    SceneObject* b = pool->Instantiate({1, 2, 3}, {2, 2, 2}, nullptr);
    SceneObject* c = pool->Instantiate(nullptr);
    EXPECT_EQ(a->GetTransform().Parent(), &parent.GetTransform());
    // The parent stands at (5, 5, 5), so this holds only if the copy is put at the world origin
    // and not at the parent's.
    EXPECT_EQ(a->GetTransform().Position(), Vector3::Zero());
    EXPECT_EQ(a->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(b->GetTransform().LocalScale(), Vector3(2, 2, 2));
    // Every hand-out switches the object off and on, a fresh clone too.
    EXPECT_EQ(a->GetComponent<HookCounter>()->disables, 1);
    // One enable comes from the clone's creation and one from the hand-out, which also accounts
    // for the single disable.
    EXPECT_EQ(a->GetComponent<HookCounter>()->enables, 2);

    b->GetComponent<PoolableObject>()->DestroyWithPooling();
    b->GetComponent<PoolableObject>()->DestroyWithPooling(); // a second return queues it once
    // Returned after b, so b must come out first below. The third request then finds the queue
    // empty, as c is still out.
    a->GetComponent<PoolableObject>()->DestroyWithPooling();
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(pool->WaitingCount(), 2u);
    EXPECT_EQ(pool->Instantiate(nullptr), b);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(pool->Instantiate(nullptr), a);
    SceneObject* fresh = pool->Instantiate(nullptr);
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_NE(fresh, c);

    // Returned, then destroyed from outside: the pool passes over it and clones instead.
    c->GetComponent<PoolableObject>()->DestroyWithPooling();
    DestroyImmediate(*c);
    SceneObject* replacement = pool->Instantiate(nullptr);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->ActiveSelf());
}

TEST_F(ObjectPoolTest, ObjectWithoutAPoolIsDestroyedAndAPoolWithoutTemplateSaysSo) {
    Ref<SceneObject> loose(SceneObject::Create("Loose"));
    loose->AddComponent<PoolableObject>().DestroyWithPooling();
    // The frame gives a destruction that is put off until the frame's end time to happen.
    Frames(1);
    EXPECT_FALSE(loose);

    auto pool = LifetimePool::CreatePool(*templateObject->GetComponent<PoolableObject>());
    DestroyImmediate(*templateObject);
    LogCapture log;
    EXPECT_EQ(pool->Instantiate(nullptr), nullptr);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
}

} // namespace
