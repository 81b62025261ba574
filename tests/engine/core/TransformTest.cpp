/*
 * Checks how transforms combine local and world poses, and how the object tree behaves when it is
 * rearranged. Most tests build a small parent and child, change one of them, and compare
 * positions, directions or scales with values worked out by hand. SetParent's second argument
 * decides which pose is kept: true keeps the world pose and recomputes the local one, false keeps
 * the local numbers and lets the world pose change. The remaining tests cover refused cycles,
 * sibling order, lookup by path and inherited inactivity.
 */
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class TransformTest : public eng::testing::EngineTest {};

// Compares each component within 1e-4, since rotations leave small rounding errors that exact
// equality would reject.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPoseComposesParentPositionRotationAndScale) {
    Transform& parent = SceneObject::Create("P").GetTransform();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0)); // +z turns to +x
    parent.SetLocalScale({2, 2, 2});
    Transform& child = SceneObject::Create("C", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});

    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by (1, 2,
    // 3) to give (3, 2, 3).
    ExpectNear(child.Position(), {3, 2, 3});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    // A direction is only rotated and keeps its length, while a vector is also scaled, hence 1
    // here and 2 below.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.TransformVector({0, 0, 1}), {2, 0, 0});

    // Moving the parent moves the child: the cached world pose follows.
    uint64_t before = child.PoseVersion();
    parent.SetPosition({0, 0, 0});
    EXPECT_GT(child.PoseVersion(), before);
    ExpectNear(child.Position(), {2, 0, 0});

    // The world setter has to undo the parent's turn and scale to find the local position, or
    // reading it back would give another point.
    child.SetPosition({5, 5, 5});
    ExpectNear(child.Position(), {5, 5, 5});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    Transform& a = SceneObject::Create("A").GetTransform();
    a.SetPosition({10, 0, 0});
    Transform& b = SceneObject::Create("B").GetTransform();
    b.SetPosition({1, 1, 1});

    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 1, 1});
    // The world position stays at (1, 1, 1), so the local x becomes 1 - 10 = -9.
    ExpectNear(b.LocalPosition(), {-9, 1, 1});
    b.SetParent(nullptr, false);
    // Without a parent, the kept local numbers are now the world position.
    ExpectNear(b.Position(), {-9, 1, 1});
    EXPECT_EQ(SceneManager::ActiveScene().Roots().size(), 2u);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Transform& a = SceneObject::Create("A").GetTransform();
    Transform& b = SceneObject::Create("B", &a).GetTransform();
    LogCapture log;
    // b is already a's child, so accepting this would close a loop. Both parent links must stay as
    // they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(log.Count(LogLevel::Warning, "own descendant"), 1);
}

TEST_F(TransformTest, ChildrenAreOrderedAndFoundByPath) {
    Transform& root = SceneObject::Create("Root").GetTransform();
    Transform& body = SceneObject::Create("Body", &root).GetTransform();
    SceneObject::Create("Arm", &root);
    Transform& wheel = SceneObject::Create("Wheel", &body).GetTransform();
    // Children keep the order in which they were created, so Body is 0 and Arm is 1.
    EXPECT_EQ(root.GetChild(1)->Name(), "Arm");
    EXPECT_EQ(root.Find("Body/Wheel"), &wheel);
    EXPECT_EQ(root.Find("Body/Nope"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().Find("Root/Body/Wheel"), &wheel.GetSceneObject());
    // Moving Body to index 1 shifts Arm to 0. Paths go by name, so Wheel's does not change.
    body.SetSiblingIndex(1);
    EXPECT_EQ(root.GetChild(0)->Name(), "Arm");
    EXPECT_EQ(wheel.GetSceneObject().Path(), "Root/Body/Wheel");
}

TEST_F(TransformTest, InactiveParentMakesAMovedChildInactive) {
    SceneObject& off = SceneObject::Create("Off");
    off.SetActive(false);
    SceneObject& child = SceneObject::Create("Child");
    EXPECT_TRUE(child.ActiveInHierarchy());
    child.GetTransform().SetParent(&off.GetTransform());
    // The child's own flag is untouched; only the state inherited through the parent turns it off.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(TransformTest, ReparentingUnderATurnedStretchedParentKeepsTheWorldPoseWithoutDistortion) {
    Transform& parent = SceneObject::Create("P").GetTransform();
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 1, 1});
    Transform& child = SceneObject::Create("C").GetTransform();
    child.SetLocalPosition({1, 2, 3});
    // Relative to the parent the child is turned by 180 - 90 = 90 degrees. At such right angles
    // the parent's stretch falls on a single child axis, so a plain scale can cancel it without
    // shear.
    child.SetLocalRotation(Quaternion::Euler(0, 180, 0)); // axes that stay along the parent's axes
    Vector3 right = child.TransformVector(Vector3::Right());
    Vector3 forward = child.TransformVector(Vector3::Forward());

    child.SetParent(&parent, true);
    // The child's z axis now lies along the parent's x axis, which is stretched by 2, so z needs a
    // local scale of 0.5.
    ExpectNear(child.LocalScale(), {1, 1, 0.5f});
    ExpectNear(child.Position(), {1, 2, 3});
    ExpectNear(child.TransformVector(Vector3::Right()), right);
    ExpectNear(child.TransformVector(Vector3::Forward()), forward);
    EXPECT_NEAR(child.TransformVector(Vector3::Up()).Magnitude(), 1.0f, 1e-4f);

    // Back out to the root: the world pose and scale come back.
    child.SetParent(nullptr, true);
    ExpectNear(child.LocalScale(), {1, 1, 1});
    ExpectNear(child.Position(), {1, 2, 3});
    ExpectNear(child.TransformVector(Vector3::Forward()), forward);
}

} // namespace
