/*
 * Checks small helpers for numbers, angles, masks, ranges, lists, copies and transforms. Most
 * tests are plain calls with known results; the hierarchy test needs the engine fixture, because
 * it creates scene objects and reads the log.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "extensions/ArrayOperations.h"
#include "extensions/ColorExtensions.h"
#include "extensions/DeepCopy.h"
#include "extensions/Ext.h"
#include "extensions/LayerMaskUtils.h"
#include "extensions/LoopingUtils.h"
#include "extensions/PoolUtils.h"
#include "extensions/Range.h"
#include "extensions/ShallowCopy.h"
#include "extensions/TransformUtils.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_Core::Helpers;

namespace {

// Compares axis by axis with a small tolerance, since sines and cosines of 90 degrees are not
// exact in floats.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(ExtTest, SignClampAndDirections) {
    EXPECT_EQ(Ext::Sign(0.0f), 0);
    EXPECT_EQ(Ext::Sign(-2.5f), -1);
    // NaN is neither above nor below zero, so it counts as 0.
    EXPECT_EQ(Ext::Sign(std::nanf("")), 0);
    // The two bounds may come in either order: with 10 and 0 the range is still 0 to 10.
    EXPECT_EQ(Ext::Clamp(5, 10, 0), 5);
    EXPECT_EQ(Ext::Clamp(-1, 10, 0), 0);
    EXPECT_EQ(Ext::Clamp(11, 0, 10), 10);
    // Angles are in degrees. At 90 the whole length falls on y, then on x, then on z, so the XZ
    // version gives the sine to its first axis and the other two to their second.
    ExpectNear(Ext::LengthdirXY(2, 90), {0, 2, 0});
    ExpectNear(Ext::LengthdirXZ(1, 90), {1, 0, 0});
    ExpectNear(Ext::LengthdirYZ(1, 90), {0, 0, 1});
}

TEST(ExtTest, FormatRoundsHalvesToEvenAndRefusesMoreThanNineDigits) {
    struct Case {
        float number;
        int digits;
        float expected;
    };
    // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. A negative number of
    // digits acts like zero, so 1.25 with -3 gives 1.
    for (const Case& c : {Case{3.14159f, 2, 3.14f}, Case{2.5f, 0, 2.0f}, Case{3.5f, 0, 4.0f}, Case{-2.5f, 0, -2.0f},
                          Case{1.25f, -3, 1.0f}, Case{-0.0004f, 3, 0.0f}})
        EXPECT_FLOAT_EQ(Ext::Format(c.number, c.digits), c.expected) << c.number << " to " << c.digits;
    EXPECT_FALSE(Ext::Format(-0.0004f, 3) < 0.0f); // a tiny downward speed does not count as falling
    // Too many digits throw, unlike negative ones, which are accepted.
    EXPECT_THROW(Ext::Format(1.0f, 10), std::out_of_range);
}

// The angle is that of the first point seen from the second, in degrees from the x axis. Straight
// down gives -90 and not 270, and two equal points give 0 although they have no direction.
TEST(ExtTest, TargetAngle) {
    EXPECT_FLOAT_EQ(Ext::TargetAngle({0, 1}, {0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(Ext::TargetAngle({-1, 0}, {0, 0}), 180.0f);
    EXPECT_FLOAT_EQ(Ext::TargetAngle({0, -1}, {0, 0}), -90.0f);
    EXPECT_FLOAT_EQ(Ext::TargetAngle({3, 3}, {3, 3}), 0.0f);
}

TEST(GeneralHelpersTest, MasksScalesColoursAndRanges) {
    // Bits 0 and 2 are set, so layers 0 and 2 are in the mask.
    const LayerMask mask(0b101);
    EXPECT_TRUE(LayerMaskUtils::Contains(mask, 2));
    EXPECT_FALSE(LayerMaskUtils::Contains(mask, 1));
    // 34 is 32 + 2, so its low five bits name layer 2.
    EXPECT_TRUE(LayerMaskUtils::Contains(mask, 34)); // only the low five bits of the layer count

    EXPECT_EQ(LoopingUtils::ScaleX(Vector3Int(3, 1, 1), 0.5f), Vector3Int(1, 1, 1));
    // Scaling rounds down and not toward zero: 1.5 becomes 1, but -1.5 becomes -2.
    EXPECT_EQ(LoopingUtils::ScaleX(Vector3Int(-3, 1, 1), 0.5f), Vector3Int(-2, 1, 1));
    // Position and size are scaled separately along x: 4 becomes 2 and -3 becomes -2, while y and
    // z stay.
    const BoundsInt scaled = LoopingUtils::ScaleX(BoundsInt({4, 2, 2}, {-3, 1, 1}), 0.5f);
    EXPECT_EQ(scaled.position, Vector3Int(2, 2, 2));
    EXPECT_EQ(scaled.size, Vector3Int(-2, 1, 1));

    const Color c = ColorExtensions::SetA(Color(0.1f, 0.2f, 0.3f, 0.4f), 0.9f);
    EXPECT_EQ(c, Color(0.1f, 0.2f, 0.3f, 0.9f));
    // The setter returns a changed copy; c is const and keeps its green value.
    EXPECT_EQ(ColorExtensions::SetG(c, 0.0f), Color(0.1f, 0.0f, 0.3f, 0.9f));

    Range range(2, 5);
    EXPECT_EQ(range.min, 2);
    EXPECT_EQ(range.max, 5);
    EXPECT_EQ(range.size, 3);
    // Both ends move by the same amount, which is why the size stays 3.
    range.Shift(1);
    EXPECT_EQ(range.min, 3);
    EXPECT_EQ(range.max, 6);
    EXPECT_EQ(range.size, 3);
}

TEST(GeneralHelpersTest, ArraySearchesRemovalAndCopies) {
    const std::array<int, 4> numbers{3, 8, 5, 8};
    auto even = [](int n) { return n % 2 == 0; };
    // The first match wins, here the 8 at index 1.
    EXPECT_EQ(ArrayOperations::Find(numbers, even), 8);
    // No match gives the default value of the element type. For int that is 0, so a caller whose
    // list may hold 0 needs Exists or IndexOf to tell the two apart.
    EXPECT_EQ(ArrayOperations::Find(numbers, [](int n) { return n > 100; }), 0);
    EXPECT_EQ(ArrayOperations::FindAll(numbers, even), (std::vector<int>{8, 8}));
    EXPECT_TRUE(ArrayOperations::Exists(numbers, even));
    EXPECT_EQ(ArrayOperations::IndexOf(numbers, even), 1);
    EXPECT_EQ(ArrayOperations::IndexOf(numbers, [](int n) { return n > 100; }), -1);
    // IndexOf takes either a condition or a value to compare with.
    EXPECT_EQ(ArrayOperations::IndexOf(numbers, 5), 2);
    EXPECT_THROW(ArrayOperations::GetRandom(std::vector<int>{}), std::out_of_range);
    // The draw is random, so both elements are equal to make the result certain.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ArrayOperations::GetRandom(std::vector<int>{8, 8}), 8);

    std::vector<std::string> list{"a", "b", "c", "d"};
    // The last element fills the gap, so \"d\" takes the place of \"b\" and the order is not kept.
    // Code that relies on the order of the list must not use this removal.
    EXPECT_TRUE(PoolUtils::RemoveEfficient(list, std::string("b")));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "d", "c"}));
    // Here the removed element is itself the last one, so nothing else moves.
    EXPECT_TRUE(PoolUtils::RemoveEfficient(list, std::string("c")));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "d"}));
    EXPECT_FALSE(PoolUtils::RemoveEfficient(list, std::string("zz")));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "d"}));

    // A deep copy shares nothing with the original; a shallow copy shares what the original points at.
    auto shared = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    // The map holds a pointer, which lets the test tell a copied pointer from a copied vector.
    std::map<std::string, std::shared_ptr<std::vector<int>>> original{{"k", shared}};
    auto deep = DeepCopy::DeepCopyList(original);
    deep["k"]->push_back(3);
    // The 3 went into the deep copy's own vector, so the original still has two elements.
    EXPECT_EQ(shared->size(), 2u);
    auto shallow = ShallowCopy::GetShallowCopy(original);
    shallow["k"]->push_back(3);
    EXPECT_EQ(shared->size(), 3u);
    decltype(original) clone;
    // The result is the very map passed in, filled in place, and not a new one.
    EXPECT_EQ(&ShallowCopy::GetShallowCopyNonAlloc(original, clone), &clone);
    EXPECT_EQ(clone.at("k"), shared);
}

using TransformHelpersTest = eng::testing::GameTest;

TEST_F(TransformHelpersTest, HierarchyWalksMovesScalesAndParentChecks) {
    SceneObject& root = SceneObject::Create("Root");
    Transform& t = root.GetTransform();
    Transform& a = SceneObject::Create("A", &t).GetTransform();
    Transform& b = SceneObject::Create("B", &t).GetTransform();
    Transform& a1 = SceneObject::Create("A1", &a).GetTransform();
    Transform& a2 = SceneObject::Create("A2", &a).GetTransform();
    Transform& b1 = SceneObject::Create("B1", &b).GetTransform();

    // Level 0 is the starting transform itself, and a negative level gives an empty list.
    EXPECT_EQ(LoopingUtils::GetChildrenAtLevel(t, 0), (std::vector<Transform*>{&t}));
    EXPECT_EQ(LoopingUtils::GetChildrenAtLevel(t, 1), (std::vector<Transform*>{&a, &b}));
    // The order follows the hierarchy: the children of A come before the child of B.
    EXPECT_EQ(LoopingUtils::GetChildrenAtLevel(t, 2), (std::vector<Transform*>{&a1, &a2, &b1}));
    EXPECT_TRUE(LoopingUtils::GetChildrenAtLevel(t, -1).empty());

    const std::vector<Transform*> both{&a, &b};
    // A1 is not in the list but moves along with its parent A. The positions are read before the
    // root is scaled, since a scale of 3 would take 2.5 to 7.5.
    LoopingUtils::MoveAllX(both, 2.5f);
    EXPECT_FLOAT_EQ(a1.Position().x, 2.5f);
    EXPECT_FLOAT_EQ(b.Position().x, 2.5f);
    TransformUtils::ChangeScale(t, 3);
    EXPECT_EQ(t.LocalScale(), Vector3(3, 3, 3));

    LogCapture log;
    // A has a parent, so nothing is logged; the root has none and gives one error that names it,
    // without throwing.
    TransformUtils::AssertHasParent(a);
    EXPECT_TRUE(log.Records().empty());
    TransformUtils::AssertHasParent(t);
    EXPECT_EQ(log.Messages(LogLevel::Error), (std::vector<std::string>{"Root does not have parent!"}));
}

} // namespace
