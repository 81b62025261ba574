/*
 * Checks the math and transform helpers against small inputs whose answers can be worked out by
 * hand. The vector and number tests call the helpers directly and need no scene, while the
 * transform test uses the game fixture because it creates and destroys scene objects. Helpers that
 * report through an out parameter are given a variable holding an unrelated value first, so a call
 * that forgot to write it would show. Empty and degenerate inputs are checked beside the normal
 * ones, since each helper has its own way of reporting a miss.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Lifecycle.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "extensions/Mathfs.h"
#include "extensions/Transforms.h"
#include "extensions/Vector2s.h"
#include "extensions/Vector3s.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Vanto::Extensions;

namespace {

using ExtensionsTest = eng::testing::GameTest;

TEST(Vector3sTest, FindClosestKeepsTheFirstOfEquallyNearPointsAndReportsMissesPlainly) {
    const std::vector<Vector3> points{{2, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    int index = 99;
    // The first two points both lie 2 away from the origin, so a later point must be strictly
    // nearer to replace the one already found.
    EXPECT_EQ(Vector3s::FindClosest(Vector3::Zero(), points, index), Vector3(2, 0, 0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Vector3s::FindClosest({0, 1.5f, 0}, points, index), Vector3(0, 2, 0));
    EXPECT_EQ(index, 1);

    const std::vector<Vector3> none;
    // With nothing to choose from, the query point itself comes back, so callers must look at the
    // index of -1 to tell a miss from a hit.
    EXPECT_EQ(Vector3s::FindClosest({1, 2, 3}, none, index), Vector3(1, 2, 3));
    EXPECT_EQ(index, -1);

    // The grid is ragged: the first slab has one row of two cells, the second has two rows of one
    // cell. The nearest point, 0.5 away, is at grid[1][1][0], which is the index triple expected
    // below.
    Vector3s::Grid grid{{{{5, 5, 5}, {1, 0, 0}}}, {{{1, 0, 0}}, {{0, 0, 0.5f}}}};
    float distance = 0;
    EXPECT_EQ(Vector3s::FindClosest(Vector3::Zero(), grid, distance), Vector3Int(1, 1, 0));
    EXPECT_FLOAT_EQ(distance, 0.5f);
    EXPECT_EQ(Vector3s::FindClosest(Vector3::Zero(), Vector3s::Grid{}, distance), Vector3Int(-1, -1, -1));
    EXPECT_TRUE(std::isinf(distance));
}

TEST(Vector3sTest, LineGeometry) {
    Vector3 hit(9, 9, 9);
    // The lines are given as point and direction: the x axis, and a vertical line through (2, -1,
    // 0). They cross at (2, 0, 0).
    EXPECT_TRUE(Vector3s::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {0, 1, 0}));
    EXPECT_EQ(hit, Vector3(2, 0, 0));
    EXPECT_FALSE(Vector3s::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0})); // parallel
    EXPECT_EQ(hit, Vector3::Zero());
    // Refilled because the parallel case has just zeroed it; otherwise the skew case could pass
    // without writing anything.
    hit = {9, 9, 9};
    EXPECT_FALSE(Vector3s::LineLineIntersection(hit, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0})); // skew
    EXPECT_EQ(hit, Vector3::Zero());

    // The direction has length 2 and the distance is still 3, so callers need not normalize it.
    EXPECT_FLOAT_EQ(Vector3s::DistanceToLine({0, 3, 0}, {5, 0, 0}, {2, 0, 0}), 3.0f);
    EXPECT_FLOAT_EQ(Vector3s::DistanceToLine({0, 3, 0}, {5, 0, 0}, {1e-6f, 0, 0}), 0.0f); // degenerate direction
    // The last argument only picks the side that counts as positive: turning it round keeps the
    // size 3 and flips the sign.
    EXPECT_FLOAT_EQ(Vector3s::SignedDistanceToLine({0, 3, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}), 3.0f);
    EXPECT_FLOAT_EQ(Vector3s::SignedDistanceToLine({0, 3, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, -1}), -3.0f);

    // The point lies at 3 / 2 = 1.5 of the segment, which the clamped form cuts to 1. The
    // unclamped form below keeps 1.5 and ignores the sideways 5, as only the projection onto the
    // segment counts.
    EXPECT_FLOAT_EQ(Vector3s::InverseLerp({0, 0, 0}, {2, 0, 0}, {3, 0, 0}), 1.0f);
    EXPECT_FLOAT_EQ(Vector3s::InverseLerp({0, 0, 0}, {2, 0, 0}, {-1, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(Vector3s::InverseLerpUnclamped({0, 0, 0}, {2, 0, 0}, {3, 5, 0}), 1.5f);
    // The steps measure 5 (a 3-4-5 triangle) and 1, hence 6. A single point has no steps and gives
    // 0.
    const std::vector<Vector3> path{{0, 0, 0}, {3, 4, 0}, {3, 4, 1}};
    EXPECT_FLOAT_EQ(Vector3s::CalculateDistanceBetweenPoints(path), 6.0f);
    EXPECT_FLOAT_EQ(Vector3s::CalculateDistanceBetweenPoints(std::vector<Vector3>{{1, 1, 1}}), 0.0f);
    EXPECT_EQ(Vector2s::ToXZ({1, 2}), Vector3(1, 0, 2));
    EXPECT_EQ(Vector2s::Rotate90AroundZ({1, 2}), Vector2(-2, 1));
}

TEST(MathfsTest, GridFactorsRatiosAndPercents) {
    EXPECT_EQ(Mathfs::GetClosestIntegerFactors(12, 1, 0), std::make_pair(3, 4));
    EXPECT_EQ(Mathfs::GetClosestIntegerFactors(-4, 1, 0.5f), std::make_pair(0, 0));
    // With a weight of 1 only the aspect counts: the squarest grid for 7 cells with at most sqrt(7) rows.
    EXPECT_EQ(Mathfs::GetClosestIntegerFactors(7, 1, 1), std::make_pair(2, 4));

    const std::vector<float> equal{1, 1, 1};
    // An equal split is 3.33 each. Rounding down hands out 9, and the one left over goes to the
    // first entry, so the parts still add up to 10.
    EXPECT_EQ(Mathfs::ApproximateRatios(10, equal), (std::vector<int>{4, 3, 3}));
    EXPECT_EQ(Mathfs::ApproximateRatios(0, equal), (std::vector<int>{0, 0, 0}));
    // The sum is zero here, so a plain division by it would give NaN instead of the zeros
    // expected.
    const std::vector<float> zeros{0, 0};
    EXPECT_EQ(Mathfs::ConvertToPercents(zeros), (std::vector<float>{0, 0}));
    const std::vector<float> powers{1, 3};
    EXPECT_EQ(Mathfs::ConvertToPercents(powers), (std::vector<float>{0.25f, 0.75f}));
}

TEST(MathfsTest, SpiralDirectionsAndCubeCorners) {
    EXPECT_TRUE(Mathfs::GetDirectionsOnUnitSphere(0, 0).empty());
    const auto one = Mathfs::GetDirectionsOnUnitSphere(1, 0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], Vector3(0, 0, 1));
    for (const Vector3& d : Mathfs::GetDirectionsOnUnitSphere(50, 0.5f)) {
        EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-5f);
        EXPECT_GE(d.z, -1e-6f); // a percent of 0.5 keeps to the upper half
    }
    // The arguments act as centre, size and offset: corner 0 is (1, 0, 0) - (1, 2, 3) + (0, 1, 0)
    // = (0, -1, -3). Callers index the corners, so their order is part of the contract.
    const auto corners = Mathfs::CalculateCubeCorners({1, 0, 0}, {2, 4, 6}, {0, 1, 0});
    EXPECT_EQ(corners[0], Vector3(0, -1, -3));
    EXPECT_EQ(corners[4], Vector3(0, 3, 3));
    EXPECT_EQ(corners[6], Vector3(2, 3, -3));
    EXPECT_EQ(corners[7], Vector3(2, 3, 3));
}

TEST(MathfsTest, RandomPointsStayInsideTheUnitDisc) {
    // A fixed seed makes the same 200 points come up on each run, so a failure can be repeated.
    Random::InitState(7);
    for (int i = 0; i < 200; ++i)
        EXPECT_LE(Mathfs::GetRandomPointInUnitCircle().SqrMagnitude(), 1.0f);
}

TEST_F(ExtensionsTest, TransformsFindClosestByWorldPositionSkippingGoneHandles) {
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& a = SceneObject::Create("A", &parent.GetTransform());
    // The local position is 9 from the origin but the world position only 1, so a search by local
    // position would pick B instead.
    a.GetTransform().SetLocalPosition({-9, 0, 0}); // world (1, 0, 0)
    SceneObject& b = SceneObject::Create("B");
    b.GetTransform().SetPosition({-1, 0, 0});
    SceneObject& far = SceneObject::Create("Far");
    far.GetTransform().SetPosition({0, 0, 5});

    std::vector<Transform*> list{&far.GetTransform(), &a.GetTransform(), &b.GetTransform()};
    int index = -5;
    EXPECT_EQ(Transforms::FindClosest(Vector3::Zero(), list, index), &a.GetTransform()); // first of equals
    EXPECT_EQ(index, 1);
    // An empty list leaves the index at 0 here, not at -1 as in the Vector3s search; the null
    // result is the sign of a miss.
    EXPECT_EQ(Transforms::FindClosest(Vector3::Zero(), std::vector<Transform*>{}, index), nullptr);
    EXPECT_EQ(index, 0);

    std::vector<Ref<Transform>> refs{Ref<Transform>(a.GetTransform()), Ref<Transform>(b.GetTransform())};
    // The Ref to A in the list goes empty, and the search has to step over it to reach B. The
    // reference `a` must not be used after this.
    DestroyImmediate(a);
    EXPECT_EQ(Transforms::FindClosest(far.GetTransform(), refs), &b.GetTransform());
    EXPECT_EQ(Transforms::GetAllChildren(parent.GetTransform()).size(), 0u);
}

} // namespace
