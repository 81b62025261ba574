#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/FrameLoop.h"
#include "platform/GLMeshCache.h"

namespace eng {
namespace {

class GLMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }
};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The surface shader tilts normals by the displacement's slope per unit of u and v, so the surface's own rate of
// change along u and v must come out with its length, not just its direction.
TEST_F(GLMeshCacheTest, SurfaceTangentsAreTheRatesOfChangeAlongUAndV) {
    Mesh quad;
    quad.SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 0, 3}, {0, 0, 3}});
    quad.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_TRUE(quad.SetTriangles({0, 3, 2, 0, 2, 1}));
    std::vector<Vector3> alongU, alongV;
    GLMeshCache::SurfaceTangents(quad, alongU, alongV);
    ASSERT_EQ(alongU.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ExpectNear(alongU[i], {2, 0, 0}, "dP/du");
        ExpectNear(alongV[i], {0, 0, 3}, "dP/dv");
    }
}

TEST_F(GLMeshCacheTest, SurfaceTangentsAreZeroWhereUvsGiveNoDirection) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}});
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
    std::vector<Vector3> alongU, alongV;
    GLMeshCache::SurfaceTangents(mesh, alongU, alongV); // no uvs at all
    for (const Vector3& t : alongU)
        ExpectNear(t, {}, "no uvs");

    mesh.SetUVs({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}}); // a triangle flat in uv, a vertex in none
    GLMeshCache::SurfaceTangents(mesh, alongU, alongV);
    for (size_t i = 0; i < 4; ++i) {
        ExpectNear(alongU[i], {}, "flat in uv");
        ExpectNear(alongV[i], {}, "flat in uv");
    }
}

} // namespace
} // namespace eng

namespace eng {
namespace {

TEST_F(GLMeshCacheTest, RatesUpdatedAfterARangeMovedEqualTheWholePassBitForBit) {
    // The sphere has pole fans that are flat in uv (no rates) and a seam of duplicated vertices.
    auto mesh = Mesh::CreateSphere(1.0f, 24, 12);
    std::vector<Vector3> alongU, alongV;
    GLMeshCache::SurfaceTangents(*mesh, alongU, alongV);
    const GLMeshCache::VertexTriangles adjacency = GLMeshCache::TrianglesOfVertices(*mesh);
    const int ranges[][2] = {{0, 30}, {100, 7}, {290, 35}};
    for (const auto& range : ranges) {
        std::vector<Vector3> part(mesh->Vertices().begin() + range[0], mesh->Vertices().begin() + range[0] + range[1]);
        for (size_t i = 0; i < part.size(); ++i)
            part[i] = part[i] * (1.0f + 0.07f * static_cast<float>(i % 5));
        ASSERT_TRUE(mesh->SetVertexRange(range[0], part));
        int lo = 0, hi = 0;
        GLMeshCache::UpdateSurfaceTangents(*mesh, adjacency, range[0], range[1], alongU, alongV, lo, hi);
        EXPECT_LE(lo, hi); // the vertices of the triangles using the range (the seam's last one uses none)
        std::vector<Vector3> wholeU, wholeV;
        GLMeshCache::SurfaceTangents(*mesh, wholeU, wholeV);
        for (size_t v = 0; v < wholeU.size(); ++v) {
            ASSERT_EQ(std::memcmp(&alongU[v], &wholeU[v], sizeof(Vector3)), 0) << "vertex " << v;
            ASSERT_EQ(std::memcmp(&alongV[v], &wholeV[v], sizeof(Vector3)), 0) << "vertex " << v;
        }
    }
    // A deformation step's few scattered vertices, updated from their list alone (the pole and the seam included).
    const std::vector<std::vector<int>> lists = {{0}, {40, 41, 90, 177}, {24, 25, 299}};
    for (const std::vector<int>& list : lists) {
        std::vector<Vector3> moved;
        for (int v : list)
            moved.push_back(mesh->Vertices()[static_cast<size_t>(v)] * 1.3f + Vector3(0.01f, 0, 0));
        ASSERT_TRUE(mesh->SetVertexSubset(list, moved));
        int lo = 0, hi = 0;
        GLMeshCache::UpdateSurfaceTangents(*mesh, adjacency, std::span<const int>(list), alongU, alongV, lo, hi);
        EXPECT_LE(lo, hi);
        std::vector<Vector3> wholeU, wholeV;
        GLMeshCache::SurfaceTangents(*mesh, wholeU, wholeV);
        for (size_t v = 0; v < wholeU.size(); ++v) {
            ASSERT_EQ(std::memcmp(&alongU[v], &wholeU[v], sizeof(Vector3)), 0) << "listed, vertex " << v;
            ASSERT_EQ(std::memcmp(&alongV[v], &wholeV[v], sizeof(Vector3)), 0) << "listed, vertex " << v;
        }
    }
}

} // namespace
} // namespace eng
