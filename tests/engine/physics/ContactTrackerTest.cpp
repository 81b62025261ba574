/*
 * Checks which enter and exit callbacks colliders send as pairs begin, last and end. Listeners on
 * both objects write down what they hear while frames step the world, and the tests compare those
 * lists whole, so a missing, repeated or misordered call fails. Pairs end by moving apart, by
 * destruction, or by an object or collider being switched off. Other cases cover callbacks that
 * destroy the other side or throw, and the sharing of collision records.
 */
#include "physics/ContactTracker.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsFixture.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "physics/Collision.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace eng::physics_test {
namespace {

using Calls = std::vector<std::string>;

/// Writes down every physics callback it receives.
class Listener : public Behaviour {
public:
    Calls calls;
    // Addresses of the records passed in, kept only to compare with each other. They must not be
    // read after the callback, since a record may be refilled or gone by then; firstRecord is the
    // copy to read.
    std::vector<const Collision*> records;
    Collision firstRecord;
    std::function<void(Collider&)> onTriggerEnter;

    void OnTriggerEnter(Collider& other) override {
        calls.push_back("TriggerEnter " + other.Name());
        // Runs after the call is written down, so the entry survives a hook that throws or
        // destroys the other object.
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(Collider& other) override { calls.push_back("TriggerExit " + other.Name()); }
    void OnCollisionEnter(const Collision& collision) override {
        calls.push_back("CollisionEnter " + collision.collider->Name());
        if (records.empty()) firstRecord = collision;
        records.push_back(&collision);
    }
    void OnCollisionExit(const Collision& collision) override {
        calls.push_back("CollisionExit " + collision.collider->Name());
        // An exit has no touching points left to report.
        EXPECT_TRUE(collision.contacts.empty());
    }
};

class ContactTrackerTest : public PhysicsTest {
protected:
    static Listener& ListenOn(SceneObject& object) { return object.AddComponent<Listener>(); }
    // A trigger spanning z = 2 to 4, so a ball placed at z = 3 overlaps it from the start.
    static SceneObject& Zone() {
        SceneObject& zone = Box("Zone", Vector3(0, 0, 3), Vector3(2, 2, 2));
        zone.GetComponent<BoxCollider>()->SetTrigger(true);
        return zone;
    }
    // Has a body so that pairs with bodiless colliders are reported, and no gravity so that it
    // stays where it is put unless given a velocity.
    static SceneObject& Ball(Vector3 position) {
        SceneObject& ball = SceneObject::Create("Ball");
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>().SetUseGravity(false);
        return ball;
    }
};

TEST_F(ContactTrackerTest, TriggerEnterAndExitReachBothObjectsOnceEach) {
    Listener& zone = ListenOn(Zone());
    SceneObject& ball = Ball(Vector3(0, 0, 0));
    Listener& ballListener = ListenOn(ball);
    ball.GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 5));
    // 100 steps of 0.02 s at 5 units a second carry the ball about 10 units, well past the zone's
    // far face at z = 4.
    Steps(100);
    EXPECT_EQ(zone.calls, (Calls{"TriggerEnter Ball", "TriggerExit Ball"}));
    EXPECT_EQ(ballListener.calls, (Calls{"TriggerEnter Zone", "TriggerExit Zone"}));
}

TEST_F(ContactTrackerTest, CollisionEntersOnceWhileRestingAndExitsOnceWhenDestroyed) {
    // The ground's top is at y = 0 and the crate's underside starts at 1.5, so the crate lands
    // with real speed.
    SceneObject& ground = Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Listener& groundListener = ListenOn(ground);
    SceneObject& crate = Box("Crate", Vector3(0, 2, 0));
    auto& body = crate.AddComponent<Rigidbody>();
    Listener& crateListener = ListenOn(crate);
    Steps(200);
    // A sleeping body must still count as touching: falling asleep may neither end the pair nor
    // begin it again.
    ASSERT_TRUE(body.IsSleeping());
    EXPECT_EQ(crateListener.calls, (Calls{"CollisionEnter Ground"}));
    EXPECT_EQ(groundListener.calls, (Calls{"CollisionEnter Crate"}));

    const Collision& seenByCrate = crateListener.firstRecord;
    EXPECT_TRUE(seenByCrate.collider.Is(ground.GetComponent<BoxCollider>()));
    EXPECT_TRUE(seenByCrate.thisCollider.Is(crate.GetComponent<BoxCollider>()));
    // The record's body is the other side's, and the ground has none.
    EXPECT_FALSE(seenByCrate.body);
    ASSERT_FALSE(seenByCrate.contacts.empty());
    for (const ContactPoint& contact : seenByCrate.contacts) {
        // Normals point toward the object that receives the call: up for the crate, down for the
        // ground.
        EXPECT_GT(contact.normal.y, 0.99f);
        EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
    }
    // The velocity is the receiver's relative to the other side, so the falling crate sees a
    // negative y and the ground a positive one.
    EXPECT_LT(seenByCrate.relativeVelocity.y, -1.0f);
    const Collision& seenByGround = groundListener.firstRecord;
    EXPECT_TRUE(seenByGround.body.Is(&body));
    ASSERT_FALSE(seenByGround.contacts.empty());
    EXPECT_LT(seenByGround.contacts[0].normal.y, -0.99f);
    EXPECT_GT(seenByGround.relativeVelocity.y, 1.0f);

    Destroy(crate);
    Steps(3);
    EXPECT_EQ(groundListener.calls, (Calls{"CollisionEnter Crate", "CollisionExit Crate"}));
}

TEST_F(ContactTrackerTest, LeavingTheWorldEndsThePairOnceAndComingBackBeginsItAgain) {
    struct Case {
        const char* name;
        bool wholeObject;      // deactivate the ball's object, else switch off just its collider
        Calls ballHearsOnExit; // what the ball's own behaviours hear when it leaves
    };
    for (const Case& c :
         {Case{"object deactivated", true, {}}, Case{"collider disabled", false, {"TriggerExit Zone"}}}) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Listener& zone = ListenOn(Zone());
        SceneObject& ball = Ball(Vector3(0, 0, 3));
        Listener& ballListener = ListenOn(ball);
        Steps(2);
        ASSERT_EQ(zone.calls, (Calls{"TriggerEnter Ball"}));
        zone.calls.clear();
        ballListener.calls.clear();

        auto& collider = *ball.GetComponent<SphereCollider>();
        if (c.wholeObject)
            ball.SetActive(false);
        else
            collider.SetEnabled(false);
        // No step has run since the switch, so the exit is delivered within the SetActive or
        // SetEnabled call itself.
        EXPECT_EQ(zone.calls, (Calls{"TriggerExit Ball"}));
        EXPECT_EQ(ballListener.calls, c.ballHearsOnExit);
        Steps(5);
        // Later steps must not report the same ending again.
        EXPECT_EQ(zone.calls, (Calls{"TriggerExit Ball"}));

        if (c.wholeObject)
            ball.SetActive(true);
        else
            collider.SetEnabled(true);
        Steps(2);
        EXPECT_EQ(zone.calls, (Calls{"TriggerExit Ball", "TriggerEnter Ball"}));
    }
}

TEST_F(ContactTrackerTest, CallbackThatDestroysTheOtherSideGetsItsExitOnce) {
    Listener& zone = ListenOn(Zone());
    zone.onTriggerEnter = [](Collider& other) { DestroyImmediate(other.GetSceneObject()); };
    // The reference lets the test see that the ball is gone without touching a destroyed object.
    Ref<SceneObject> ball(&Ball(Vector3(0, 0, 3)));
    Steps(3);
    EXPECT_FALSE(ball);
    // The ball dies while its enter is being handed out, yet the zone still gets the matching
    // exit.
    EXPECT_EQ(zone.calls, (Calls{"TriggerEnter Ball", "TriggerExit Ball"}));
}

TEST_F(ContactTrackerTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    Listener& zone = ListenOn(Zone());
    zone.onTriggerEnter = [](Collider&) { throw std::runtime_error("boom"); };
    // A second listener on the same object, so the test covers both a sibling of the throwing one
    // and the other side of the pair.
    Listener& second = ListenOn(zone.GetSceneObject());
    SceneObject& ball = Ball(Vector3(0, 0, 3));
    Listener& ballListener = ListenOn(ball);
    LogCapture log;
    Steps(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "OnTriggerEnter"), 1);
    EXPECT_EQ(second.calls, (Calls{"TriggerEnter Ball"}));
    EXPECT_EQ(ballListener.calls, (Calls{"TriggerEnter Zone"}));
}

// The block lies wholly inside the zone, but neither has a Rigidbody, so the overlap stays silent.
TEST_F(ContactTrackerTest, CollidersWithoutBodiesNeverReportEachOther) {
    Listener& zone = ListenOn(Zone());
    Listener& block = ListenOn(Box("Block", Vector3(0, 0, 3)));
    Steps(5);
    EXPECT_TRUE(zone.calls.empty());
    EXPECT_TRUE(block.calls.empty());
}

TEST_F(ContactTrackerTest, ReusedRecordIsOneObjectRefilledForEachCall) {
    for (bool reuse : {true, false}) {
        SCOPED_TRACE(reuse ? "reused" : "one record per call");
        ResetEngine();
        Physics::SetReuseCollisionCallbacks(reuse);
        Listener& ground = ListenOn(Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20)));
        // Two boxes start 0.05 above the ground and far apart, giving the ground two separate
        // enter calls to compare.
        for (float x : {-3.0f, 3.0f})
            Box(x < 0 ? "Left" : "Right", Vector3(x, 0.55f, 0)).AddComponent<Rigidbody>();
        Steps(20);
        ASSERT_EQ(ground.records.size(), 2u);
        EXPECT_EQ(ground.calls, (Calls{"CollisionEnter Left", "CollisionEnter Right"}));
        // Only the addresses are compared: equal when one record is refilled, different when each
        // call has its own.
        EXPECT_EQ(ground.records[0] == ground.records[1], reuse);
    }
}

} // namespace
} // namespace eng::physics_test
