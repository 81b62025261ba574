/*
 * Covers the life of a 3D rigid body: falling, resting and sleeping, forces, moves made through
 * physics, and moves made through the transform. Tests create crates with the helper, change them,
 * run fixed steps of 0.02 s and compare with values worked out by hand. A requested physics move
 * takes effect in the next step, whereas a transform change places the body directly without
 * giving it speed. Where cases are looped, the engine is reset first so that earlier crates cannot
 * interfere.
 */
#include "physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "core/Log.h"
#include "physics/Physics.h"

namespace eng::physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // The returned reference belongs to the scene object's component, so it must not be used after
    // the engine is reset.
    static Rigidbody& Crate(Vector3 position, float mass = 1.0f) {
        auto& body = Box("Crate", position).AddComponent<Rigidbody>();
        body.SetMass(mass);
        return body;
    }
};

TEST_F(RigidbodyTest, BoxFallingOntoTheGroundComesToRestAndSleeps) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Rigidbody& crate = Crate(Vector3(0, 3, 0));
    // After 20 steps the crate has fallen about 0.8 of the 2.5 units to the ground, so it is still
    // in the air and must be awake.
    Steps(20);
    EXPECT_LT(crate.GetTransform().Position().y, 3.0f);
    EXPECT_FALSE(crate.IsSleeping());
    Steps(250);
    EXPECT_TRUE(crate.IsSleeping());
    // The ground's top is at y = 0 and the crate is one unit high, so its centre rests at 0.5,
    // give or take a small contact error.
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.Position().y, crate.GetTransform().Position().y, 1e-6f);
    EXPECT_EQ(crate.Velocity(), Vector3::Zero());
    EXPECT_LT(Quaternion::Angle(crate.GetTransform().Rotation(), Quaternion::Identity()), 1.0f);
}

TEST_F(RigidbodyTest, ForceModesScaleWithMassOnlyWhereTheyShould) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed; // after one 0.02 s step with (2, 0, 0)
    };
    // Force and impulse are divided by the mass, the other two are not; force and acceleration are
    // also multiplied by the step time. For mass 4 this gives 2 / 4 * 0.02 = 0.01 for a force, 2 *
    // 0.02 = 0.04 for an acceleration and 2 / 4 = 0.5 for an impulse.
    const Case cases[] = {
        {ForceMode::Force, 1, 0.04f},         {ForceMode::Force, 4, 0.01f},         {ForceMode::Acceleration, 1, 0.04f},
        {ForceMode::Acceleration, 4, 0.04f},  {ForceMode::Impulse, 1, 2.0f},        {ForceMode::Impulse, 4, 0.5f},
        {ForceMode::VelocityChange, 1, 2.0f}, {ForceMode::VelocityChange, 4, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("mode {0}, mass {1}", static_cast<int>(c.mode), c.mass));
        ResetEngine();
        Rigidbody& body = Crate(Vector3::Zero(), c.mass);
        body.SetUseGravity(false);
        body.AddForce(Vector3(2, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-5f);
        // Continuous forces last one step; the velocity then stays.
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-5f);
    }
}

TEST_F(RigidbodyTest, GravityActsOnlyWithTheSwitchOnAndFollowsTheWorldGravity) {
    Rigidbody& falling = Crate(Vector3(0, 0, 0));
    Rigidbody& floating = Crate(Vector3(5, 0, 0));
    floating.SetUseGravity(false);
    Steps(10);
    EXPECT_NEAR(falling.Velocity().y, -9.81f * 0.2f, 1e-3f);
    EXPECT_EQ(floating.Velocity(), Vector3::Zero());
    Physics::SetGravity(Vector3(1, 0, 0));
    Steps(10);
    // Only x is checked, since the downward speed from the first ten steps is kept. Ten steps
    // under a gravity of 1 add 0.2.
    EXPECT_NEAR(falling.Velocity().x, 0.2f, 1e-4f);
}

TEST_F(RigidbodyTest, PhysicsMoveReachesTheTargetInOneStep) {
    struct Case {
        const char* name;
        bool kinematic;
    };
    for (Case c : {Case{"kinematic", true}, Case{"dynamic without gravity", false}}) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Rigidbody& body = Crate(Vector3(1, 1, 1));
        body.SetKinematic(c.kinematic);
        body.SetUseGravity(false);
        Steps(1);
        const Quaternion turn = Quaternion::Euler(0, 90, 0);
        body.MovePosition(Vector3(2, 3, 1));
        body.MoveRotation(turn);
        // The move is only a request until the next step, so the transform must not have changed
        // yet.
        EXPECT_EQ(body.GetTransform().Position(), Vector3(1, 1, 1));
        Steps(1);
        EXPECT_NEAR(Vector3::Distance(body.GetTransform().Position(), Vector3(2, 3, 1)), 0.0f, 1e-5f);
        EXPECT_LT(Quaternion::Angle(body.GetTransform().Rotation(), turn), 0.01f);
        if (c.kinematic) {
            // The velocity is the distance covered over the step time: 1 / 0.02 = 50 in x and 2 /
            // 0.02 = 100 in y.
            EXPECT_NEAR(Vector3::Distance(body.Velocity(), Vector3(50, 100, 0)), 0.0f, 1e-2f);
        }
        // A further step without a new target shows that the body stops there instead of carrying
        // on with the speed of the move.
        Steps(1);
        EXPECT_NEAR(Vector3::Distance(body.GetTransform().Position(), Vector3(2, 3, 1)), 0.0f, 1e-5f);
    }
}

TEST_F(RigidbodyTest, KinematicMovePushesDynamicBodies) {
    Rigidbody& pusher = Crate(Vector3(0, 0, 0));
    pusher.SetKinematic(true);
    Rigidbody& crate = Crate(Vector3(1.2f, 0, 0));
    crate.SetUseGravity(false);
    for (int i = 1; i <= 20; ++i) {
        // The pusher advances 0.05 per step up to x = 1, so its front face ends at 1.5. The crate
        // starts with a gap of 0.2 and, left untouched, would stay at 1.2.
        pusher.MovePosition(Vector3(0.05f * static_cast<float>(i), 0, 0));
        Steps(1);
    }
    EXPECT_GT(crate.GetTransform().Position().x, 1.5f);
    EXPECT_NEAR(pusher.GetTransform().Position().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, SleepStopsTheBodyUntilWokenUp) {
    Rigidbody& body = Crate(Vector3(0, 5, 0));
    body.SetVelocity(Vector3(1, 0, 0));
    // Sleeping discards the velocity set above, and gravity alone must not wake the body during
    // the steps that follow.
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
    Steps(10);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.GetTransform().Position(), Vector3(0, 5, 0));
    body.WakeUp();
    Steps(10);
    EXPECT_FALSE(body.IsSleeping());
    // Ten steps of free fall from rest cover about 0.22, which brings the body to roughly 4.78.
    EXPECT_LT(body.GetTransform().Position().y, 4.9f);
}

TEST_F(RigidbodyTest, VelocitySetBeforeTheBodyJoinsTheWorldIsKept) {
    // A component that sets the starting velocity at creation may come before the body in the object.
    SceneObject& object = SceneObject::Create("Thrown");
    // While the object is inactive the body is not yet in the world, so the velocity has to be
    // stored and applied on activation.
    object.SetActive(false);
    auto& body = object.AddComponent<Rigidbody>();
    object.AddComponent<SphereCollider>();
    body.SetUseGravity(false);
    body.SetVelocity(Vector3(0, 0, 3));
    object.SetActive(true);
    // Fifty steps last one second, so a speed of 3 carries the object 3 units.
    Steps(50);
    EXPECT_NEAR(object.GetTransform().Position().z, 3.0f, 1e-3f);
}

TEST_F(RigidbodyTest, TransformMovesTeleportTheBody) {
    Rigidbody& body = Crate(Vector3(0, 0, 0));
    body.SetUseGravity(false);
    Steps(1);
    body.GetTransform().SetPosition(Vector3(5, 0, 0));
    Steps(1);
    EXPECT_EQ(body.GetTransform().Position(), Vector3(5, 0, 0));
    // A teleport must not count as motion; read as a move over one step, it would mean a speed of
    // 5 / 0.02 = 250.
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
    EXPECT_TRUE(Physics::Raycast(Vector3(5, 5, 0), Vector3::Down(), 10.0f));
}

TEST_F(RigidbodyTest, CollidersOfTheBodyMoveWithItForRayCasts) {
    Rigidbody& body = Crate(Vector3(0, 10, 0));
    Steps(25);
    const float y = body.GetTransform().Position().y;
    // Makes sure the crate has really fallen, about 1.3 units in 25 steps; otherwise a collider
    // left at its starting place could pass.
    ASSERT_LT(y, 9.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 20, 0), Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-4f);
    EXPECT_TRUE(hit.body.Is(&body));
    EXPECT_TRUE(hit.collider.Is(body.GetComponent<BoxCollider>()));
}

TEST_F(RigidbodyTest, CollidersOnChildObjectsNeitherPushNorWakeTheirOwnBody) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Rigidbody& body = Crate(Vector3(0, 0.5f, 0));
    SceneObject& arm = SceneObject::Create("Arm", &body.GetTransform());
    // At an offset of 0.3 the arm's box overlaps the crate's own. If the two were treated as
    // colliding, they would push the body sideways or keep it from sleeping.
    arm.GetTransform().SetLocalPosition(Vector3(0.3f, 0, 0));
    arm.AddComponent<BoxCollider>();
    Steps(10);
    EXPECT_NEAR(body.GetTransform().Position().x, 0.0f, 1e-4f);
    Steps(300);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(body.GetTransform().Position().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MassMustBePositive) {
    LogCapture log;
    Rigidbody& body = Crate(Vector3::Zero(), 2.0f);
    body.SetMass(0.0f);
    body.SetMass(-1.0f);
    // Zero and negative values are refused and the earlier mass stays in force; each refusal logs
    // one warning that names the object.
    EXPECT_EQ(body.Mass(), 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Crate'"), 2);
}

} // namespace
} // namespace eng::physics_test
