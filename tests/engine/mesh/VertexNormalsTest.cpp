#include "mesh/VertexNormals.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "mesh/Mesh.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class VertexNormalsTest : public testing::EngineTest {};

bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

// A dent that pulls each listed vertex toward the model's centre, different for each so faces tilt.
std::vector<Vector3> Dented(const Mesh& mesh, const std::vector<int>& indices) {
    std::vector<Vector3> out;
    for (size_t k = 0; k < indices.size(); ++k)
        out.push_back(mesh.Vertices()[static_cast<size_t>(indices[k])] * (0.6f + 0.05f * static_cast<float>(k % 7)));
    return out;
}

enum class Move { Subset, Range, WholeArray };

struct NormalCase {
    const char* name;
    std::function<std::unique_ptr<Mesh>()> make;
    std::vector<int> indices; // consecutive where the move is a range
    Move move;
};

// However positions move (a scattered list, a range, a whole array with a few changed), the normals come out with
// the bits of a whole pass over the moved shape, and the change record names every normal that changed.
TEST_F(VertexNormalsTest, NormalsAfterAMoveEqualAWholeRecompute) {
    auto sphere = [] { return Mesh::CreateSphere(1.0f, 24, 12); };
    const NormalCase cases[] = {
        {"sphere, scattered vertices and a seam", sphere, {0, 5, 24, 25, 49, 130, 131, 200, 312}, Move::Subset},
        {"sphere, a pole's fan", sphere, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, Move::Range},
        {"sphere, whole array", sphere, {40, 41, 66, 67, 290}, Move::WholeArray},
        {"cube corner", [] { return Mesh::CreateCube(2.0f); }, {0, 5, 9}, Move::Subset},
        {"blob", [] { return Mesh::CreateBlob(1.0f, 0.3f, 5, 7, 32, 16); }, {100, 101, 102, 133, 134}, Move::Subset},
        {"plane, every vertex",
         [] { return Mesh::CreatePlane(2, 2, 4, 4); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
         Move::WholeArray},
    };
    for (const NormalCase& c : cases) {
        auto mesh = c.make();
        const std::vector<Vector3> resting = mesh->Normals();
        const std::vector<Vector3> start = mesh->Vertices();
        // A first move (which makes every normal the averaged one), then the one looked at.
        const int last = mesh->VertexCount() - 1;
        ASSERT_TRUE(mesh->SetVertexSubset(std::vector<int>{last}, std::vector<Vector3>{start.back() * 1.01f}));
        const std::vector<Vector3> before = mesh->Normals();
        const std::vector<Vector3> positions = Dented(*mesh, c.indices);
        switch (c.move) {
        case Move::Subset:
            ASSERT_TRUE(mesh->SetVertexSubset(c.indices, positions)) << c.name;
            break;
        case Move::Range:
            ASSERT_TRUE(mesh->SetVertexRange(c.indices.front(), positions)) << c.name;
            break;
        case Move::WholeArray: {
            std::vector<Vector3> all = mesh->Vertices();
            for (size_t k = 0; k < c.indices.size(); ++k)
                all[static_cast<size_t>(c.indices[k])] = positions[k];
            ASSERT_TRUE(mesh->SetVertices(all)) << c.name;
            break;
        }
        }

        VertexNormals whole;
        whole.Build(start, resting, mesh->Triangles());
        std::vector<Vector3> expected = resting;
        whole.UpdateAll(mesh->Vertices(), mesh->Triangles(), expected);
        const Mesh::PositionChange& change = mesh->LastPositionChange();
        for (size_t v = 0; v < expected.size(); ++v) {
            ASSERT_TRUE(SameBits(mesh->Normals()[v], expected[v])) << c.name << ", vertex " << v;
            if (!SameBits(expected[v], before[v])) {
                EXPECT_GE(static_cast<int>(v), change.normalsFirst) << c.name;
                EXPECT_LT(static_cast<int>(v), change.normalsFirst + change.normalsCount) << c.name;
            }
        }
    }
}

// The whole pass is the area-weighted average of the faces around each place: away from seams it matches the
// plain per-vertex recompute; the two sides of a seam and a pole's fan share one normal; a cube's corners stay
// hard.
TEST_F(VertexNormalsTest, SeamsShareOneNormalAndHardEdgesStay) {
    auto sphere = Mesh::CreateSphere(1.0f, 16, 8);
    const std::vector<int> moved = {30, 31, 32, 47, 48, 49, 50}; // by the seam of row 2 (17 per row)
    ASSERT_TRUE(sphere->SetVertexSubset(moved, Dented(*sphere, moved)));
    EXPECT_EQ(sphere->LastPositionChange().normalsCount, sphere->VertexCount())
        << "the first move makes every normal the averaged one";
    auto plain = sphere->Clone();
    plain->RecalculateNormals();
    const int row = 17;
    for (int j = 0; j <= 8; ++j) {
        const Vector3 a = sphere->Normals()[static_cast<size_t>(j * row)];
        const Vector3 b = sphere->Normals()[static_cast<size_t>(j * row + 16)];
        EXPECT_TRUE(SameBits(a, b)) << "seam of row " << j;
        for (int i = 1; i < 16 && j > 0 && j < 8; ++i) {
            const Vector3 n = sphere->Normals()[static_cast<size_t>(j * row + i)];
            const Vector3 p = plain->Normals()[static_cast<size_t>(j * row + i)];
            EXPECT_NEAR((n - p).Magnitude(), 0.0f, 1e-5f) << "row " << j << " column " << i;
        }
    }
    for (int i = 1; i <= 16; ++i)
        EXPECT_TRUE(SameBits(sphere->Normals()[0], sphere->Normals()[static_cast<size_t>(i)])) << "south pole " << i;
    EXPECT_LT(sphere->Normals()[0].y, -0.9f);

    auto cube = Mesh::CreateCube(2.0f);
    const Vector3 corner = cube->Vertices()[0];
    std::vector<int> copies;
    for (int v = 0; v < cube->VertexCount(); ++v)
        if (cube->Vertices()[static_cast<size_t>(v)] == corner) copies.push_back(v);
    ASSERT_EQ(copies.size(), 3u);
    ASSERT_TRUE(cube->SetVertexSubset(copies, std::vector<Vector3>(3, corner * 1.1f)));
    for (size_t a = 0; a < copies.size(); ++a)
        for (size_t b = a + 1; b < copies.size(); ++b)
            EXPECT_LT(Vector3::Dot(cube->Normals()[static_cast<size_t>(copies[a])],
                                   cube->Normals()[static_cast<size_t>(copies[b])]),
                      0.5f)
                << "the faces at a corner keep their own normals";
}

// Faces that lose their area (a deformer snaps neighbours onto one point) leave the normal as it was instead of
// making it zero or NaN.
TEST_F(VertexNormalsTest, CollapsedFacesKeepTheLastNormal) {
    auto plane = Mesh::CreatePlane(2, 2, 2, 2); // 3 x 3 vertices, the middle one is 4
    const std::vector<Vector3> before = plane->Normals();
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(plane->SetVertexSubset(all, std::vector<Vector3>(9, Vector3(0.5f, 0, 0.5f))));
    for (size_t v = 0; v < 9; ++v) {
        EXPECT_TRUE(SameBits(plane->Normals()[v], before[v])) << v;
        EXPECT_TRUE(std::isfinite(plane->Normals()[v].x)) << v;
    }
}

} // namespace
} // namespace eng
