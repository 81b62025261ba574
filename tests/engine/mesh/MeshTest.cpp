/*
 * Tests Mesh from the generators that build shapes to the edits made on them afterwards. The first
 * tests hold generated geometry against expected counts, sizes and facing; the later ones change
 * positions, triangles or texture coordinates and watch the version counters, the bounds and the
 * record of the last position change. A refused edit must leave the mesh as it was, and two tests
 * count the warnings through a LogCapture created before the bad calls. Partial moves are judged
 * against a second mesh that receives the same move as a whole array.
 */
#include "mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "core/Log.h"
#include "math/Bits.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class MeshTest : public testing::EngineTest {};

// One generator with its expected result. On the 8 by 6 round shapes the seam column is stored
// twice, giving 9 * 7 vertices, and each pole row has one triangle per column instead of two,
// giving 2 * 8 * 5 triangles. The torus has no poles, so it keeps all 2 * 8 * 8.
struct Generated {
    const char* name;
    std::function<std::unique_ptr<Mesh>()> make;
    int vertices;
    int triangles;
    Vector3 size;
};

// Every generator: the counts, unit normals, and faces wound clockwise seen from the side their normals face.
TEST_F(MeshTest, GeneratorsGiveCountsAndConsistentNormals) {
    const Generated cases[] = {
        {"sphere", [] { return Mesh::CreateSphere(0.5f, 8, 6); }, 9 * 7, 2 * 8 * 5, Vector3(1, 1, 1)},
        {"cube", [] { return Mesh::CreateCube(2.0f); }, 24, 12, Vector3(2, 2, 2)},
        {"plane", [] { return Mesh::CreatePlane(4.0f, 2.0f, 4, 2); }, 5 * 3, 16, Vector3(4, 0, 2)},
        {"quad", [] { return Mesh::CreateQuad(1.0f, 3.0f); }, 4, 2, Vector3(1, 3, 0)},
        {"torus", [] { return Mesh::CreateTorus(1.0f, 0.25f, 8, 8); }, 9 * 9, 2 * 8 * 8, Vector3(2.5f, 0.5f, 2.5f)},
        {"capsule", [] { return Mesh::CreateCapsule(0.5f, 1.0f, 8, 6); }, 9 * 7, 2 * 8 * 5, Vector3(1, 2, 1)},
        {"rounded box", [] { return Mesh::CreateRoundedBox(Vector3(2, 1, 1), 0.2f, 8, 6); }, 9 * 7, 2 * 8 * 5,
         Vector3(2, 1, 1)},
        {"smooth blob", [] { return Mesh::CreateBlob(0.5f, 0.3f, 0, 1, 8, 6); }, 9 * 7, 2 * 8 * 5, Vector3(1, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        EXPECT_EQ(mesh->VertexCount(), c.vertices);
        EXPECT_EQ(mesh->TriangleCount(), c.triangles);
        // This has to stop the test on failure, because the loops below index the normals with the
        // triangles' vertex indices.
        ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());
        ASSERT_EQ(mesh->UVs().size(), mesh->Vertices().size());
        EXPECT_NEAR(mesh->GetBounds().Size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(mesh->GetBounds().Size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(mesh->GetBounds().Size().z, c.size.z, 1e-4f);
        for (const Vector3& n : mesh->Normals())
            EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        const auto& v = mesh->Vertices();
        const auto& t = mesh->Triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product of the two edges from the first corner points to the side from
            // which the triangle is wound clockwise. Swapping two indices of a triangle would flip
            // its sign and fail the dot products below.
            Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            ASSERT_GT(face.SqrMagnitude(), 0.0f) << "degenerate triangle " << i / 3;
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(Vector3::Dot(face, mesh->Normals()[t[i + k]]), 0.0f) << "triangle " << i / 3;
        }
    }
}

// Ray casts meet front faces only and the backend culls back faces, so every face must front outward.
TEST_F(MeshTest, GeneratorsFrontEveryFaceOutward) {
    struct Case {
        const char* name;
        std::unique_ptr<Mesh> mesh;
        std::function<Vector3(Vector3)> outward; // at a point of the surface
    };
    // Enough for shapes centred on the origin whose surface faces away from it everywhere, even if
    // not exactly along the ray from the centre.
    auto fromCentre = [](Vector3 p) { return p; };
    // The torus needs its own direction: on the inner side of the tube, outward points toward the
    // axis. Its lambda therefore subtracts the nearest point of the ring of radius 1 in the x-z
    // plane.
    Case cases[] = {
        {"sphere", Mesh::CreateSphere(0.5f, 8, 6), fromCentre},
        {"cube", Mesh::CreateCube(2.0f), fromCentre},
        {"plane", Mesh::CreatePlane(4.0f, 2.0f, 4, 2), [](Vector3) { return Vector3::Up(); }},
        {"quad", Mesh::CreateQuad(1.0f, 3.0f), [](Vector3) { return Vector3::Back(); }},
        {"torus", Mesh::CreateTorus(1.0f, 0.3f, 24, 12),
         [](Vector3 p) { return p - Vector3(p.x, 0, p.z).Normalized(); }},
        {"capsule", Mesh::CreateCapsule(0.5f, 1.0f, 24, 16), fromCentre},
        {"rounded box", Mesh::CreateRoundedBox(Vector3(2, 1, 1.5f), 0.2f, 24, 16), fromCentre},
        {"lumpy blob", Mesh::CreateBlob(0.5f, 0.4f, 6, 3, 32, 20), fromCentre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& v = c.mesh->Vertices();
        const auto& t = c.mesh->Triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
            const Vector3 face = Vector3::Cross(b - a, d - a).Normalized();
            // Outward is taken at the triangle's centroid. A dot product above 0.5 allows up to 60
            // degrees between the two directions, which leaves room for lumps and coarse faces but
            // not for a flipped one. A face without area normalises to zero and fails too.
            EXPECT_GT(Vector3::Dot(face, c.outward((a + b + d) / 3.0f).Normalized()), 0.5f) << "triangle " << i / 3;
        }
    }
}

TEST_F(MeshTest, SphereHasASeamWithItsOwnTextureCoordinates) {
    auto sphere = Mesh::CreateSphere(2.0f, 16, 8);
    // 16 columns plus the repeated seam column, so row j runs from index j * 17 to j * 17 + 16.
    const int row = 17;
    for (int j = 0; j <= 8; ++j) {
        const Vector3 first = sphere->Vertices()[j * row];
        const Vector3 last = sphere->Vertices()[j * row + 16];
        // Both ends of a row lie at the same place but carry u = 0 and u = 1, so the last column
        // does not interpolate back across the whole texture.
        EXPECT_NEAR((first - last).Magnitude(), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(sphere->UVs()[j * row].x, 0.0f);
        EXPECT_FLOAT_EQ(sphere->UVs()[j * row + 16].x, 1.0f);
        EXPECT_FLOAT_EQ(sphere->UVs()[j * row].y, j / 8.0f);
    }
    for (const Vector3& p : sphere->Vertices())
        EXPECT_NEAR(p.Magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(sphere->Vertices()[0].y, -2.0f, 1e-5f) << "v = 0 is the south pole";
}

TEST_F(MeshTest, EveryChangeBumpsTheVersionAndBoundsFollowPositions) {
    auto mesh = Mesh::CreateQuad(1, 1);
    uint64_t v0 = mesh->Version();
    auto moved = mesh->Vertices();
    for (auto& p : moved)
        p = p + Vector3(0, 0, 5);
    ASSERT_TRUE(mesh->SetVertices(moved));
    uint64_t v1 = mesh->Version();
    EXPECT_GT(v1, v0);
    // The quad starts at z = 0, so its bounds must now be centred at the offset, without a
    // separate call to refresh them.
    EXPECT_NEAR(mesh->GetBounds().center.z, 5.0f, 1e-6f);
    mesh->RecalculateNormals();
    EXPECT_GT(mesh->Version(), v1);
    // The quad faces back along z, and shifting it does not turn it.
    EXPECT_NEAR(mesh->Normals()[0].z, -1.0f, 1e-6f);
}

TEST_F(MeshTest, InconsistentDataIsRefusedAndTheMeshStaysUsable) {
    LogCapture log;
    auto mesh = Mesh::CreateQuad(1, 1);
    const auto triangles = mesh->Triangles();
    // Three separate reasons to refuse: an index past the four vertices, a count that is not a
    // multiple of three, and a negative index.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 7}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    EXPECT_FALSE(mesh->SetTriangles({0, -1, 2}));
    EXPECT_FALSE(mesh->SetVertices({Vector3::Zero()})) << "the triangles still use four vertices";
    EXPECT_EQ(mesh->Triangles(), triangles);
    EXPECT_EQ(mesh->VertexCount(), 4);
    // One warning for each of the four refused calls.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST_F(MeshTest, CloneIsIndependent) {
    auto mesh = Mesh::CreateCube(1);
    auto copy = mesh->Clone();
    // The cube has 24 vertices, so the new array is long enough for the copied triangles and the
    // edit is accepted.
    copy->SetVertices(std::vector<Vector3>(24, Vector3::One()));
    EXPECT_NE(mesh->Vertices(), copy->Vertices());
    EXPECT_EQ(mesh->Triangles(), copy->Triangles());
}

} // namespace
} // namespace eng

namespace eng {
namespace {

TEST_F(MeshTest, PositionsAloneKeepTheLayoutVersionAndTheIndexCheck) {
    auto mesh = Mesh::CreatePlane(1, 1, 2, 2);
    // Version moves with every change, whereas LayoutVersion stays put when only positions change,
    // so the two must be compared separately.
    const uint64_t layout = mesh->LayoutVersion(), version = mesh->Version();
    std::vector<Vector3> moved = mesh->Vertices();
    moved[4].y = 0.5f;
    ASSERT_TRUE(mesh->SetVertices(moved));
    EXPECT_GT(mesh->Version(), version);
    EXPECT_EQ(mesh->LayoutVersion(), layout);
    EXPECT_EQ(mesh->GetBounds().Max().y, 0.5f);
    // The triangles still use vertex 8, so fewer positions are refused without the triangles being scanned.
    moved.resize(8);
    EXPECT_FALSE(mesh->SetVertices(moved));
    // New texture coordinates do count as a layout change, unlike the positions above.
    mesh->SetUVs(std::vector<Vector2>(9));
    EXPECT_GT(mesh->LayoutVersion(), layout);
    // The highest index in use drops from 8 to 2, so three positions are enough from here on.
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
    EXPECT_TRUE(mesh->SetVertices(std::vector<Vector3>(3)));
    auto copy = mesh->Clone();
    // The clone keeps the same requirement: its triangles use vertex 2, so two positions are too
    // few.
    EXPECT_FALSE(copy->SetVertices(std::vector<Vector3>(2)));
}

} // namespace
} // namespace eng

namespace eng {
namespace {

TEST_F(MeshTest, BoundsEqualTheOneByOneMinimumAndMaximum) {
    const float nan = std::nanf("");
    const std::vector<std::vector<Vector3>> cases = {
        {{1, 2, 3}},
        {{0.5f, -0.0f, 2}, {1, 0.0f, -3}, {-2, 0.0f, 1}, {3, -0.0f, 0}, {0, 0, 0}, {-1, 4, 2}, {2, 1, -0.0f}},
        {{1, 1, 1}, {nan, 0, 5}, {-3, 2, 1}, {4, -1, 0}, {2, 2, 2}, {0, 0, 0}, {1, 7, -2}, {5, 5, 5}, {-1, 0, 1}},
        {{nan, 1, 2}, {1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {-1, -2, -3}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        // The order of the arguments below decides the odd cases. std::min and std::max return
        // their first argument when the comparison is false, so a NaN in a later vertex is
        // skipped, a NaN in the first vertex stays, and of two equal zeros the earlier one keeps
        // its sign.
        Vector3 lo = cases[c][0], hi = cases[c][0];
        for (const Vector3& v : cases[c]) {
            lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
            hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
        }
        const Bounds expected = Bounds::FromMinMax(lo, hi);
        Mesh mesh;
        mesh.SetVertices(cases[c]);
        const Bounds got = mesh.GetBounds();
        for (int k = 0; k < 3; ++k) {
            // Bits are compared because NaN never equals itself and -0.0 equals 0.0, so an
            // ordinary comparison would fail on the first and miss the second.
            EXPECT_EQ(eng::BitCast<uint32_t>((&got.center.x)[k]), eng::BitCast<uint32_t>((&expected.center.x)[k]))
                << "case " << c << " axis " << k;
            EXPECT_EQ(eng::BitCast<uint32_t>((&got.extents.x)[k]), eng::BitCast<uint32_t>((&expected.extents.x)[k]))
                << "case " << c << " axis " << k;
        }
    }
}

} // namespace
} // namespace eng

namespace eng {
namespace {

TEST_F(MeshTest, MovingARangeOrListedVerticesEqualsSettingEveryPositionAndRecordsTheirSpan) {
    struct Case {
        const char* name;
        bool asRange; // SetVertexRange over the (then consecutive) indices, else SetVertexSubset
        std::vector<int> indices;
        Vector3 offset;
    };
    // A 5 × 5 grid: vertex 12 is in the middle, 0 and 24 are corners that hold the bounds. The lists are out of
    // order and leave gaps, as a deformer's query gives them.
    const Case cases[] = {
        {"range inside, staying inside", true, {12}, Vector3(0.01f, 0.2f, 0.0f)},
        {"range inside, moving out", true, {11, 12, 13}, Vector3(0.0f, 2.0f, 0.0f)},
        {"range with a corner moving in", true, {0, 1}, Vector3(0.1f, 0.0f, 0.1f)},
        {"range of the last row moving down", true, {20, 21, 22, 23, 24}, Vector3(0.0f, -1.0f, 0.0f)},
        {"list of one inside, staying inside", false, {12}, Vector3(0.01f, 0.2f, 0.0f)},
        {"list scattered, one moving out", false, {18, 6, 12}, Vector3(0.0f, 2.0f, 0.0f)},
        {"list of both corners moving in", false, {24, 0}, Vector3(0.1f, 0.0f, 0.1f)},
    };
    for (const Case& c : cases) {
        auto changed = Mesh::CreatePlane(4, 4, 4, 4);
        auto whole = Mesh::CreatePlane(4, 4, 4, 4);
        // Some height first, so "inside" is strictly inside on every axis.
        std::vector<Vector3> start = changed->Vertices();
        // Vertices 0 and 24 now hold the lowest and highest y, -1 and 1. Raising vertex 12 by 0.2
        // stays between them; raising it by 2 goes past the top.
        start[0].y = -1.0f;
        start[24].y = 1.0f;
        changed->SetVertices(start);
        std::vector<Vector3> moved = start, positions;
        for (int i : c.indices) {
            moved[static_cast<size_t>(i)] = moved[static_cast<size_t>(i)] + c.offset;
            // Kept in the order of the indices, since SetVertexSubset pairs the two lists element
            // by element.
            positions.push_back(moved[static_cast<size_t>(i)]);
        }
        whole->SetVertices(moved);
        const uint64_t before = changed->Version();
        // The lists may be unordered, so the ends of the span have to be searched for. For a range
        // the lowest index is also where the positions start.
        const auto [low, high] = std::minmax_element(c.indices.begin(), c.indices.end());
        if (c.asRange)
            ASSERT_TRUE(changed->SetVertexRange(*low, positions)) << c.name;
        else
            ASSERT_TRUE(changed->SetVertexSubset(c.indices, positions)) << c.name;
        EXPECT_EQ(changed->Vertices(), whole->Vertices()) << c.name;
        // Bounds must shrink as well as grow. Moving the last row down by 1 takes vertex 24 from y
        // = 1 to 0, so the top of the box falls to 0.
        EXPECT_EQ(changed->GetBounds().center, whole->GetBounds().center) << c.name;
        EXPECT_EQ(changed->GetBounds().extents, whole->GetBounds().extents) << c.name;
        const Mesh::PositionChange& change = changed->LastPositionChange();
        // The record names the version it started from, so it describes the step from that version
        // to the current one.
        EXPECT_EQ(change.since, before) << c.name;
        EXPECT_EQ(change.first, *low) << c.name;
        // The span covers the gaps too: the list 18, 6, 12 gives first 6 and count 13.
        EXPECT_EQ(change.count, *high - *low + 1) << c.name;
        for (int i : c.indices)
            for (const Vector3& p : {start[static_cast<size_t>(i)], moved[static_cast<size_t>(i)]}) {
                // Taking the minimum with p changes nothing only if p is not below the recorded
                // box on any axis. Both the old and the new place of each moved vertex must lie
                // inside it.
                EXPECT_EQ(Vector3::Min(p, change.min), change.min) << c.name;
                EXPECT_EQ(Vector3::Max(p, change.max), change.max) << c.name;
            }
    }
    {
        auto mesh = Mesh::CreatePlane(1, 1, 1, 1);
        LogCapture log;
        // Two positions starting at vertex 3 would need a vertex 4, but the mesh has only 0 to 3.
        EXPECT_FALSE(mesh->SetVertexRange(3, std::vector<Vector3>(2)));
        EXPECT_EQ(log.Count(LogLevel::Warning, "ignored"), 1);
        mesh->SetNormals(mesh->Normals());
        EXPECT_EQ(mesh->LastPositionChange().since, 0u);
    }
    // A vertex outside the mesh, a negative one or spans of different lengths: refused, nothing moves.
    auto mesh = Mesh::CreatePlane(1, 1, 1, 1);
    const std::vector<Vector3> kept = mesh->Vertices();
    const uint64_t version = mesh->Version();
    LogCapture log;
    const std::vector<Vector3> two(2, Vector3(5, 5, 5));
    // Vertex 0 is valid, yet it must not move either: the whole list is refused because of the 4.
    EXPECT_FALSE(mesh->SetVertexSubset(std::vector<int>{0, 4}, two));
    EXPECT_FALSE(mesh->SetVertexSubset(std::vector<int>{-1, 1}, two));
    EXPECT_FALSE(mesh->SetVertexSubset(std::vector<int>{0}, two));
    EXPECT_EQ(log.Count(LogLevel::Warning, "ignored"), 3);
    EXPECT_EQ(mesh->Vertices(), kept);
    // A refused call must not look like a change to anyone comparing versions.
    EXPECT_EQ(mesh->Version(), version);
}

} // namespace
} // namespace eng
