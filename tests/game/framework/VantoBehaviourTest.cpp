/*
 * Checks how level events are broadcast to registered behaviours, including changes to the
 * registry while a broadcast is under way. Listeners append their tag and the event's name to one
 * shared list, so a single comparison covers who heard an event and in what order. The fixture
 * empties that list before each test, because it is static and outlives them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Lifecycle.h"
#include "core/SceneObject.h"
#include "framework/VantoBehaviour.h"
#include "support/GameFixture.h"

using namespace eng;

namespace {

std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

class Listener : public Vanto::VantoBehaviour {
public:
    std::string tag = "?";
    // Runs inside the broadcast, after the event has been logged, so a test can create or destroy
    // behaviours in the middle of a pass.
    std::function<void()> onStarted;
    void OnLevelInitialized() override { Heard().push_back(tag + ".init"); }
    void OnLevelStarted() override {
        Heard().push_back(tag + ".started");
        if (onStarted) onStarted();
    }
    void OnLevelFinished(bool success) override { Heard().push_back(tag + (success ? ".won" : ".lost")); }
    void OnLevelClosed() override { Heard().push_back(tag + ".closed"); }
};

class VantoBehaviourTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Heard().clear();
    }
    static Listener& Make(const std::string& tag, bool active = true) {
        SceneObject& object = SceneObject::Create(tag);
        // The active state is set before the component is added, so that a listener on an inactive
        // object is not registered on creation. The tag comes last; an event raised while adding
        // would be logged under "?".
        object.SetActive(active);
        Listener& listener = object.AddComponent<Listener>();
        listener.tag = tag;
        return listener;
    }
};

TEST_F(VantoBehaviourTest, BroadcastsReachEveryListedBehaviourInRegistrationOrder) {
    Vanto::VantoBehaviour::TriggerLevelStarted(); // empty registry: nothing happens
    EXPECT_TRUE(Heard().empty());

    Listener& a = Make("A");
    Make("B").SetEnabled(false); // disabled behaviours hear the events too
    Vanto::VantoBehaviour::TriggerLevelInitialized();
    Vanto::VantoBehaviour::TriggerLevelStarted();
    Vanto::VantoBehaviour::TriggerLevelFinished(false);
    Vanto::VantoBehaviour::TriggerLevelFinished(true);
    Vanto::VantoBehaviour::TriggerLevelClosed();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A.init", "B.init", "A.started", "B.started", "A.lost", "B.lost",
                                                 "A.won", "B.won", "A.closed", "B.closed"}));

    // Destroying the object also takes its listener off the registry, and the one that is left
    // keeps hearing events.
    Destroy(a.GetSceneObject());
    Frames(1);
    Heard().clear();
    Vanto::VantoBehaviour::TriggerLevelClosed();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"B.closed"}));
}

TEST_F(VantoBehaviourTest, BehaviourCreatedDuringAPassHearsTheSameEvent) {
    Listener& a = Make("A");
    // New joins at the end of the registry and the running pass reaches it after B. Its own
    // onStarted is empty, so the pass does not go on creating listeners.
    a.onStarted = [] { Make("New"); };
    Make("B");
    Vanto::VantoBehaviour::TriggerLevelStarted();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A.started", "B.started", "New.started"}));
}

TEST_F(VantoBehaviourTest, InactiveObjectRegistersWhenFirstActivated) {
    Listener& sleeper = Make("Sleeper", false);
    Vanto::VantoBehaviour::TriggerLevelInitialized();
    EXPECT_TRUE(Heard().empty());
    // The first activation registers the listener; the event sent while it was inactive is not
    // delivered later, as the single entry below shows.
    sleeper.GetSceneObject().SetActive(true);
    Vanto::VantoBehaviour::TriggerLevelInitialized();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Sleeper.init"}));
}

TEST_F(VantoBehaviourTest, ImmediateDestructionDuringAPassIsHeldBackUntilItEnds) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    Make("C");
    Ref<Listener> bRef(b);
    // Compared as a difference, so the check does not depend on what else is registered.
    const size_t before = Vanto::VantoBehaviour::RegisteredCount();
    // The lambda holds its own copy of the Ref and runs during A's turn, while B is still waiting
    // for the event.
    a.onStarted = [bRef] { DestroyImmediate(bRef->GetSceneObject()); };
    Vanto::VantoBehaviour::TriggerLevelStarted();
    // B is gone before its turn, so it is passed over; C still hears the event.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A.started", "C.started"}));
    EXPECT_EQ(Vanto::VantoBehaviour::RegisteredCount(), before - 1);
}

} // namespace
