/*
 * Checks the render target that strokes write into: its size, format and clear start, the material
 * property it is bound to, and the rows it reports as changed. Settings are given while the object
 * is inactive, and the target is made from them, at the latest by the first Target() call. The row
 * test compares pixels and version numbers from before and after a stroke.
 */
#include <gtest/gtest.h>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "engine/paint/PaintRig.h"
#include "render/Material.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class PaintableTextureTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallRenderModule();
        InstallPaintModule();
    }
};

TEST_F(PaintableTextureTest, StartsAsATransparentFloatTargetInTheRenderersOwnMaterial) {
    eng::testing::PaintRig rig(Mesh::CreatePlane(1, 1, 1, 1), 64, 32);
    RenderTexture& target = rig.texture->Target();
    EXPECT_EQ(target.Width(), 64);
    EXPECT_EQ(target.Height(), 32);
    EXPECT_EQ(target.Format(), TextureFormat::RGBAFloat);
    for (const Color& c : target.GetPixels())
        ASSERT_EQ(c, Color::Clear());
    ASSERT_TRUE(rig.renderer->HasOwnMaterial());
    EXPECT_EQ(rig.renderer->GetMaterial().GetTexture("_DisplacementMap"), &target);
}

TEST_F(PaintableTextureTest, FeedsTheNamedPropertyAndIsMadeOnFirstUseWhileInactive) {
    SceneObject& object = SceneObject::Create("Level");
    object.SetActive(false);
    auto& renderer = object.AddComponent<MeshRenderer>();
    auto& texture = object.AddComponent<PaintableTexture>();
    texture.propertyName = "_MainTex";
    texture.width = 16;
    texture.height = 16;
    EXPECT_FALSE(texture.HasTarget());
    RenderTexture& target = texture.Target();
    EXPECT_EQ(renderer.GetMaterial().MainTexture(), &target);
    // Activation must keep the target made early. A second one would leave the material showing a
    // texture that strokes no longer reach.
    object.SetActive(true);
    EXPECT_EQ(&texture.Target(), &target);
}

TEST_F(PaintableTextureTest, BadSizesAndAMissingRendererAreReportedAndSurvived) {
    SceneObject& object = SceneObject::Create("Loose");
    object.SetActive(false);
    auto& texture = object.AddComponent<PaintableTexture>();
    // Width 0 is raised to 1 and height 1048576 is cut to MaxSize, with an "outside" warning for
    // each.
    texture.width = 0;
    texture.height = 1 << 20;
    LogCapture log;
    object.SetActive(true);
    EXPECT_EQ(texture.Target().Width(), 1);
    EXPECT_EQ(texture.Target().Height(), PaintableTexture::MaxSize);
    EXPECT_EQ(log.Count(LogLevel::Warning, "outside"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no MeshRenderer"), 1);
}

TEST_F(PaintableTextureTest, TargetGoesStaleWithTheComponent) {
    eng::testing::PaintRig rig(Mesh::CreatePlane(1, 1, 1, 1), 8, 8);
    Material& material = rig.renderer->GetMaterial();
    // DestroyImmediate needs no frame to pass, so the material can be asked straight away.
    DestroyImmediate(*rig.texture);
    EXPECT_EQ(material.GetTexture(Material::DisplacementMapId()), nullptr);
}

} // namespace

namespace {

TEST_F(PaintableTextureTest, AStrokeNamesEveryRowItWrote) {
    eng::testing::PaintRig rig(Mesh::CreateSphere(1.0f, 32, 16), 128, 64);
    rig.brush->radius = 0.4f;
    // At u 0.97 the stroke crosses the texture's seam: a radius of 0.4 spans about 0.07 of u to
    // either side here, so it passes 1 and comes back in at the left edge.
    for (float u : {0.1f, 0.5f, 0.97f}) {
        RenderTexture& target = rig.texture->Target();
        // A copy, since the stroke writes into the same target.
        const std::vector<Color> before = target.GetPixels();
        const uint64_t version = target.Version();
        rig.Stroke(eng::testing::SpherePoint(u, 0.6f));
        ASSERT_GT(rig.brush->LastStroke().texels, 0);
        const RenderTexture::RowChange& rows = target.LastRowChange();
        EXPECT_EQ(rows.since, version);
        EXPECT_EQ(rows.after, target.Version());
        const std::vector<Color> after = target.GetPixels();
        int changed = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            ++changed;
            // Pixels lie row by row, 128 to a row, so index 300 is in row 2.
            const int y = static_cast<int>(i / 128);
            // The check runs one way: the reported span may hold rows that did not change, but no
            // changed row may lie outside it.
            EXPECT_TRUE(y >= rows.first && y < rows.first + rows.count) << "row " << y << " at u " << u;
        }
        EXPECT_GT(changed, 0);
        EXPECT_LT(rows.count, 64) << "a stroke this small leaves most rows alone";
    }
}

} // namespace
