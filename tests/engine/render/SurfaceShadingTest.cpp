#include "render/SurfaceShading.h"

#include "engine/render/RenderTestFixture.h"
#include "mesh/Mesh.h"
#include "render/Material.h"
#include "render/RenderTexture.h"

namespace eng {
namespace {

class SurfaceShadingTest : public testing::RenderTest {};

TEST_F(SurfaceShadingTest, PaintedOffsetsMoveVerticesInWorldSpace) {
    auto quad = Mesh::CreateQuad(2, 2);
    Material material(ShaderKind::Surface);
    RenderTexture map(2, 2);
    // Only the top-right texel carries an offset, signed and longer than 1.
    map.Pixels()[3] = Color(-1.5f, 0.0f, 2.0f, 1.0f);
    map.MarkModified();
    map.SetFilter(FilterMode::Point);
    material.SetTexture("_DisplacementMap", Ref<Texture>(&map));

    const Matrix4x4 model = Matrix4x4::Translate(Vector3(10, 0, 0));
    auto world = SurfaceShading::DisplacedWorldVertices(*quad, material, model);
    ASSERT_EQ(world.size(), 4u);
    EXPECT_EQ(world[0], Vector3(9, -1, 0)) << "uv (0, 0): no offset";
    EXPECT_EQ(world[2], Vector3(11 - 1.5f, 1, 2)) << "uv (1, 1): the painted offset";

    material.SetTexture("_DisplacementMap", nullptr);
    EXPECT_EQ(SurfaceShading::DisplacedWorldVertices(*quad, material, model)[2], Vector3(11, 1, 0));
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// The paint's soft edge: none below its start, all from its end on, smooth and rising between; the paint colour's
// alpha scales the tint, and a material without a paint colour shows none.
TEST_F(SurfaceShadingTest, PaintTintsByTheMapsAlphaOverASoftEdge) {
    const float from = SurfaceShading::PaintEdgeFrom, to = SurfaceShading::PaintEdgeTo;
    struct Case {
        float alpha;
        float amount;
    };
    for (Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{from, 0.0f}, Case{(from + to) / 2, 0.5f}, Case{to, 1.0f},
                   Case{1.0f, 1.0f}, Case{7.0f, 1.0f}})
        EXPECT_NEAR(SurfaceShading::PaintAmount(c.alpha), c.amount, 1e-6f) << "alpha " << c.alpha;
    float last = 0.0f;
    for (float a = from; a <= to; a += 0.01f) {
        EXPECT_GE(SurfaceShading::PaintAmount(a), last) << a;
        last = SurfaceShading::PaintAmount(a);
    }

    const Color albedo(0.2f, 0.4f, 0.6f, 0.5f);
    EXPECT_EQ(SurfaceShading::Tinted(albedo, Color(1, 0, 0, 1), 1.0f), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(SurfaceShading::Tinted(albedo, Color(1, 0, 0, 1), 0.0f), albedo);
    const Color half = SurfaceShading::Tinted(albedo, Color(1, 0, 0, 0.5f), 1.0f);
    EXPECT_NEAR(half.r, 0.6f, 1e-6f);
    EXPECT_NEAR(half.g, 0.2f, 1e-6f);

    auto painted =
        Material::Parse(R"({"shader": "surface", "colors": {"_PaintColor": [0.9, 0.2, 0.3, 1]}})", "painted.json");
    EXPECT_EQ(SurfaceShading::PaintColor(*painted), Color(0.9f, 0.2f, 0.3f, 1.0f));
    auto plain = Material::Parse(R"({"shader": "surface"})", "plain.json");
    EXPECT_EQ(SurfaceShading::PaintColor(*plain).a, 0.0f) << "no paint colour: no tint";
    EXPECT_EQ(SurfaceShading::Tinted(albedo, SurfaceShading::PaintColor(*plain), 1.0f), albedo);
}

// A ray that met the resting triangle is carried to the triangle as drawn: corner b lifted by 1 makes the plane
// y = x, met straight below the ray's origin, with that plane's normal toward the origin.
TEST_F(SurfaceShadingTest, ARayMeetsTheDisplacedTriangleAlongItself) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    mesh.SetUVs({{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}});
    ASSERT_TRUE(mesh.SetTriangles({0, 2, 1}));
    RenderTexture map(2, 2);
    map.SetFilter(FilterMode::Point);
    map.Pixels()[1] = Color(0, 1, 0, 1); // the texel of corner b
    map.MarkModified();
    Material material(ShaderKind::Surface);
    material.SetTexture("_DisplacementMap", Ref<Texture>(&map));

    struct Case {
        Vector3 origin, direction, point, normal;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {{0.25f, 5, 0.25f}, {0, -1, 0}, {0.25f, 0.25f, 0.25f}, {-s, s, 0}},
        {{0.5f, -3, 0.1f}, {0, 2, 0}, {0.5f, 0.5f, 0.1f}, {s, -s, 0}}, // from below: the normal faces down
    };
    for (const Case& c : cases) {
        Vector3 point, normal;
        ASSERT_TRUE(SurfaceShading::MeetDisplaced(mesh, material, Matrix4x4::Identity(), 0, c.origin, c.direction,
                                                  point, normal));
        EXPECT_LT(Vector3::Distance(point, c.point), 1e-5f) << c.origin.x;
        EXPECT_LT(Vector3::Distance(normal, c.normal), 1e-5f) << c.origin.x;
    }

    Vector3 point, normal;
    EXPECT_FALSE(
        SurfaceShading::MeetDisplaced(mesh, material, Matrix4x4::Identity(), 1, {0, 1, 0}, {0, -1, 0}, point, normal))
        << "no such triangle";
    Material lit(ShaderKind::Lit);
    lit.SetTexture("_DisplacementMap", Ref<Texture>(&map));
    EXPECT_FALSE(
        SurfaceShading::MeetDisplaced(mesh, lit, Matrix4x4::Identity(), 0, {0, 1, 0}, {0, -1, 0}, point, normal))
        << "a lit material displaces nothing";
}

} // namespace
} // namespace eng
