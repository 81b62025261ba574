/*
 * Holds ray hits to float precision instead of the looser tolerance of a general query test. Boxes
 * are checked axis-aligned, turned and scaled through a parent, and attached to a rigid body;
 * spheres are checked by distance from the centre and by the radial normal. Further tests fix what
 * happens when a ray starts inside or on a shape, and which of several overlapping shapes is
 * reported. Nothing here steps the simulation, so the queries depend on the transforms reaching
 * the physics world by themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace eng::physics_test {
namespace {

using RayExactnessTest = PhysicsTest;

// Short ground checks of a few centimetres depend on these: the point lies on the face and the normal is the
// face's own, to float precision, wherever the ray meets the box.
TEST_F(RayExactnessTest, BoxHitsLieOnTheFaceWithTheFaceNormal) {
    struct Case {
        const char* name;
        Vector3 boxPosition;
        Vector3 boxSize;
        Vector3 origin;
        Vector3 direction;
        float length;
        Vector3 point;
        Vector3 normal;
    };
    // The expected points are worked out by hand. The long box has its centre at x = 2 and a half
    // size of 4, so its face is at -2, which is 3.5 from the start at -5.5. The slanted ray drops
    // 3 while moving 1 in x, so from (-1, 3, 0) it meets the top at the origin after sqrt(10)
    // units.
    const Case cases[] = {
        {"front face, off centre",
         {0.45f, 0.09f, 1},
         {1, 1, 1},
         {0, 0, -0.5f},
         {0, 0, 1},
         10,
         {0, 0, 0.5f},
         {0, 0, -1}},
        {"short ground ray",
         {0.3f, -0.5f, 0.2f},
         {1, 1, 1},
         {0.1f, 0.115f, 0.05f},
         {0, -1, 0},
         0.2f,
         {0.1f, 0, 0.05f},
         {0, 1, 0}},
        {"far side of a long box",
         {2, 1, -3},
         {8, 2, 0.5f},
         {-5.5f, 1.3f, -3.1f},
         {1, 0, 0},
         10,
         {-2, 1.3f, -3.1f},
         {-1, 0, 0}},
        {"slanted ray onto the top", {0, -1, 0}, {4, 2, 4}, {-1, 3, 0}, {1, -3, 0}, 10, {0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's box, which could otherwise block this ray.
        ResetEngine();
        Box("Block", c.boxPosition, c.boxSize);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, c.length));
        // The coordinate across the face is exact; along the face, float rounding of the ray is all there is.
        EXPECT_EQ(Vector3::Dot(hit.point, c.normal), Vector3::Dot(c.point, c.normal));
        EXPECT_NEAR(Vector3::Distance(hit.point, c.point), 0.0f, 1e-6f);
        EXPECT_EQ(hit.normal, c.normal);
        EXPECT_FLOAT_EQ(hit.distance, Vector3::Distance(c.origin, c.point));
    }
}

TEST_F(RayExactnessTest, TurnedScaledAndBodyBoxesAreExactInTheirOwnAxes) {
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition(Vector3(3, 0, 0));
    parent.GetTransform().SetRotation(Quaternion::Euler(0, 30, 0));
    parent.GetTransform().SetLocalScale(Vector3(2, 2, 2));
    // The child inherits the parent's turn and its scale of 2, so the local offset of 0.5 in y
    // becomes 1 in the world.
    SceneObject& child = SceneObject::Create("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition(Vector3(0, 0.5f, 0));
    auto& box = child.AddComponent<BoxCollider>();
    box.SetSize(Vector3(1, 0.5f, 3));
    box.SetCenter(Vector3(0.25f, 0, 0));
    // The world box: centre (3, 1, 0) plus the turned, doubled centre offset; half sizes (1, 0.5, 3).
    const Quaternion turn = Quaternion::Euler(0, 30, 0);
    const Vector3 centre = Vector3(3, 1, 0) + turn * Vector3(0.5f, 0, 0);
    const Vector3 side = turn * Vector3::Right();
    RaycastHit hit;
    // The ray starts 5 units out along the turned side axis and 0.2 above the centre, inside the
    // half height of 0.5. The half size along that axis is 1, which leaves a distance of 4.
    ASSERT_TRUE(Physics::Raycast(centre + side * 5.0f + Vector3(0, 0.2f, 0), -side, hit));
    EXPECT_NEAR(Vector3::Dot(hit.point - centre, side), 1.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, side), 0.0f, 1e-6f);
    EXPECT_NEAR(hit.distance, 4.0f, 2e-6f);

    SceneObject& crate = Box("Crate", Vector3(-4, 2, 0));
    crate.AddComponent<Rigidbody>().SetUseGravity(false);
    // The crate's near face is at z = -0.5. The ray is off centre in x and y, and these two
    // coordinates must come back unchanged.
    ASSERT_TRUE(Physics::Raycast(Vector3(-4.2f, 2.3f, -3), Vector3::Forward(), hit));
    EXPECT_TRUE(hit.body);
    EXPECT_EQ(hit.point, Vector3(-4.2f, 2.3f, -0.5f));
    EXPECT_EQ(hit.normal, Vector3::Back());
}

TEST_F(RayExactnessTest, SphereHitsLieOnTheSphereWithTheRadialNormal) {
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
    };
    const Vector3 centre(1, 2, -3);
    const float radius = 1.5f;
    SceneObject& ball = SceneObject::Create("Ball");
    ball.GetTransform().SetPosition(centre);
    ball.AddComponent<SphereCollider>().SetRadius(radius);
    // The grazing ray passes 1.49 from the centre of a sphere of radius 1.5, so it enters only
    // sqrt(2.25 - 2.2201), about 0.17, before the closest point. There a small error in the
    // distance would show most in the point and normal.
    const Case cases[] = {
        {"straight at the centre", {1, 9, -3}, {0, -1, 0}},
        {"off centre", {1.7f, 9, -2.6f}, {0, -1, 0}},
        {"grazing", {2.49f, 2, -10}, {0, 0, 1}},
        {"slanted", {-4, 5, -1}, {5, -3, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_NEAR(Vector3::Distance(hit.point, centre), radius, 1e-6f);
        // Dividing by the radius gives a unit vector as long as the point is on the sphere, which
        // the check above established.
        const Vector3 radial = (hit.point - centre) / radius;
        EXPECT_NEAR(Vector3::Distance(hit.normal, radial), 0.0f, 1e-6f);
        // The point is the first one on the ray: what came before lies outside.
        const Vector3 before = c.origin + c.direction.Normalized() * (hit.distance - 1e-3f);
        EXPECT_GT(Vector3::Distance(before, centre), radius);
        // The tolerance is wider here because the point is rebuilt from an origin several units
        // away, which adds rounding.
        EXPECT_NEAR(Vector3::Distance(c.origin + c.direction.Normalized() * hit.distance, hit.point), 0.0f, 1e-5f);
    }
}

TEST_F(RayExactnessTest, RaysStartingInsideOrOnAShapeDoNotReportIt) {
    Box("Block", Vector3(0, -0.5f, 0));
    SceneObject& ball = SceneObject::Create("Ball");
    ball.GetTransform().SetPosition(Vector3(5, 0, 0));
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    // The lengths keep the rays that start inside from reaching the opposite surface: from the
    // box's centre 0.4 stays short of the 0.5 to a face, and from 0.1 above the sphere's centre
    // 0.3 upwards ends at 0.4. A hit could therefore only come from the shape the ray starts in or
    // on.
    for (Vector3 direction : {Vector3::Up(), Vector3::Down(), Vector3::Right()}) {
        SCOPED_TRACE(direction);
        EXPECT_FALSE(Physics::Raycast(Vector3(0, -0.5f, 0), direction, 0.4f)) << "inside the box";
        EXPECT_FALSE(Physics::Raycast(Vector3(0.1f, 0, 0.2f), direction, 0.4f)) << "on the box's top";
        EXPECT_FALSE(Physics::Raycast(Vector3(5, 0.1f, 0), direction, 0.3f)) << "inside the sphere";
        EXPECT_FALSE(Physics::Raycast(Vector3(5, 0.5f, 0), direction, 0.3f)) << "on the sphere's top";
    }
}

TEST_F(RayExactnessTest, TheNearestOfOverlappingShapesWins) {
    Box("Far", Vector3(0, 0, 4));
    Box("Near", Vector3(0, 0, 3.4f));
    SceneObject& ball = SceneObject::Create("Ball");
    ball.GetTransform().SetPosition(Vector3(0, 0, 3));
    ball.AddComponent<SphereCollider>().SetRadius(0.55f);
    RaycastHit hit;
    // Along the axis the ball's front is at 3 - 0.55 = 2.45, ahead of the near box's face at 3.4 -
    // 0.5 = 2.9.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, -2), Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Ball");
    EXPECT_FLOAT_EQ(hit.point.z, 2.45f);
    // This ray is sqrt(0.45 * 0.45 + 0.35 * 0.35), about 0.57, off the axis. That misses the
    // ball's radius of 0.55 but stays within the boxes' half size of 0.5 in x and y, so the near
    // box is next.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.45f, 0.35f, -2), Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Near");
    EXPECT_FLOAT_EQ(hit.point.z, 2.9f);
}

} // namespace
} // namespace eng::physics_test
