#include <gtest/gtest.h>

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
