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
