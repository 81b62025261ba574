/*
 * Checks that a 2D body keeps to the xy plane inside the 3D physics world. Its positions and
 * velocities are two-dimensional and its rotation is a single angle in degrees about z, while the
 * z of its transform stays where the object was placed. The tests set a motion through the body,
 * run fixed steps, then read the result from the body or its transform.
 */
#include "physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "physics/Physics.h"

namespace eng::physics_test {
namespace {

class Rigidbody2DTest : public PhysicsTest {
protected:
    // Places a sphere collider with a 2D body; the z of the position selects the plane in which
    // the body has to stay.
    static Rigidbody2D& Disc(Vector3 position) {
        SceneObject& object = SceneObject::Create("Disc");
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>();
        return object.AddComponent<Rigidbody2D>();
    }
};

TEST_F(Rigidbody2DTest, StaysInItsPlaneAndTurnsOnlyAboutZ) {
    // A tilted ramp would push a free body sideways in z and tip it over; the 2D body slides in its plane.
    SceneObject& ramp = Box("Ramp", Vector3(0, -1, 0.5f), Vector3(10, 1, 10));
    ramp.GetTransform().SetRotation(Quaternion::Euler(20, 0, 15));
    Rigidbody2D& disc = Disc(Vector3(0, 1, 0.5f));
    disc.AddForce(Vector2(3, 0), ForceMode::Impulse);
    Steps(100);
    const Transform& t = disc.GetTransform();
    EXPECT_NEAR(t.Position().z, 0.5f, 1e-5f);
    Vector3 forward = t.Rotation() * Vector3::Forward();
    // A turn about z leaves the forward axis alone, so its z component is the cosine of any tilt;
    // 0.9999 allows less than one degree.
    EXPECT_GT(forward.z, 0.9999f);
    // Guards against passing merely because the body never moved.
    EXPECT_NE(t.Position().x, 0.0f);
}

TEST_F(Rigidbody2DTest, GravityScaleScalesTheFall) {
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        ResetEngine();
        Rigidbody2D& disc = Disc(Vector3::Zero());
        disc.SetGravityScale(scale);
        Steps(10);
        // Ten steps of 0.02 s make 0.2 s, so a scale of 2 gives a speed of about -3.92.
        EXPECT_NEAR(disc.Velocity().y, -9.81f * 0.2f * scale, 1e-3f);
        EXPECT_EQ(disc.Velocity().x, 0.0f);
    }
}

TEST_F(Rigidbody2DTest, CircularMovementByPhysicsMoves) {
    Rigidbody2D& disc = Disc(Vector3(2, 0, 1));
    disc.SetBodyType(BodyType2D::Kinematic);
    const Vector3 center(0, 0, 0);
    for (int step = 1; step <= 8; ++step) {
        // One turn of 45 degrees about +z around the centre per physics step.
        Vector3 r = Quaternion::AngleAxis(45.0f, Vector3::Forward()) * (disc.GetTransform().Position() - center);
        Vector3 target = center + r;
        disc.MovePosition(Vector2(target.x, target.y));
        Steps(1);
        EXPECT_NEAR(disc.Position().x, target.x, 1e-4f);
        EXPECT_NEAR(disc.Position().y, target.y, 1e-4f);
        EXPECT_EQ(disc.GetTransform().Position().z, 1.0f);
    }
    EXPECT_NEAR(disc.Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(disc.Position().y, 0.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, VelocityAndRotationInThePlane) {
    Rigidbody2D& disc = Disc(Vector3::Zero());
    disc.SetGravityScale(0.0f);
    // Drag would slow the spin and spoil the exact 90 degrees expected after 50 steps, which is
    // one second.
    disc.SetAngularDrag(0.0f);
    disc.SetVelocity(Vector2(1, 2));
    disc.SetAngularVelocity(90.0f);
    Steps(50);
    EXPECT_NEAR(disc.Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(disc.Position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(disc.AngularVelocity(), 90.0f, 1e-3f);
    EXPECT_NEAR(disc.GetTransform().EulerAngles().z, 90.0f, 0.1f);
    disc.SetAngularVelocity(0.0f);
    // The angle is absolute: from about 90 degrees the body lands on 30, not on 120.
    disc.MoveRotation(30.0f);
    Steps(1);
    EXPECT_NEAR(disc.GetTransform().EulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, StaticBodyDoesNotMove) {
    Rigidbody2D& disc = Disc(Vector3(0, 3, 0));
    disc.SetBodyType(BodyType2D::Static);
    disc.SetVelocity(Vector2(1, 1));
    Steps(10);
    // Neither gravity nor the velocity set above may move a static body, hence the exact
    // comparison.
    EXPECT_EQ(disc.GetTransform().Position(), Vector3(0, 3, 0));
}

} // namespace
} // namespace eng::physics_test
