/*
 * Checks what a brush hit leaves in the texture by working out each texel's point on the model
 * independently and comparing its distance from the hit with the radius. From there the tests
 * cover fall-off, posed models, triangle selection, masks, margins around texture islands, lost
 * targets and set-up from scene files. Most strokes go through the rig's brush; the selection test
 * calls Paint on the texture itself. Bands around exact limits are left unchecked or loosely
 * checked where rounding or flat triangles could tip a texel either way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/SceneLoader.h"
#include "engine/paint/PaintRig.h"
#include "render/Material.h"
#include "render/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"
#include "support/TestNames.h"

using namespace eng;
using eng::testing::PaintRig;
using eng::testing::SpherePoint;

namespace {

class SphereBrushTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallRenderModule();
        InstallPaintModule();
    }

    // A unit sphere fine enough that every texel of a 256 × 128 texture lies on a triangle or within its margin.
    static PaintRig Sphere() { return PaintRig(Mesh::CreateSphere(1.0f, 128, 64), 256, 128); }

    static constexpr int W = 256, H = 128;
    // Half a texel is added because a texel stands for its middle: x = 0 maps to u = 0.5 / 256,
    // not to the seam at 0.
    static Vector3 TexelPoint(int x, int y) {
        return SpherePoint((static_cast<float>(x) + 0.5f) / W, (static_cast<float>(y) + 0.5f) / H);
    }
};

TEST_F(SphereBrushTest, PaintsTheTexelsWithinTheRadiusOfTheTopOfASphereAndNoOthers) {
    PaintRig rig = Sphere();
    rig.brush->radius = 0.4f;
    rig.brush->color = Color(1, 0, 0, 1);
    const Vector3 top(0, 1, 0);
    rig.Stroke(top);

    // The model is made of flat triangles and margins take the nearest triangle point, so texels within a small
    // band around the radius may go either way.
    const float band = 0.03f;
    int painted = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float distance = Vector3::Distance(TexelPoint(x, y), top);
            if (rig.Painted(x, y)) {
                ++painted;
                EXPECT_LE(distance, 0.4f + band) << x << ", " << y;
            } else {
                EXPECT_GE(distance, 0.4f - band) << x << ", " << y;
            }
        }
    // A floor against a nearly empty result. A reach of 0.4 from the pole is about 0.4 radians, or
    // 16 of the 128 rows, so some 4000 texels are expected.
    EXPECT_GT(painted, 2000);
    // The texture started clear and got a single stroke, so the brush's own count must equal the
    // texels that differ from clear.
    EXPECT_EQ(rig.brush->LastStroke().texels, painted);
}

TEST_F(SphereBrushTest, ColourSurvivesAsPaintedAndShowsInTheMaterial) {
    PaintRig rig = Sphere();
    // Red lies below 0 and green above 1, so a clamp to 0..1 anywhere between brush and material
    // would show.
    rig.brush->color = Color(-0.3f, 1.7f, 0.0f, 1.0f);
    rig.Stroke(Vector3(1, 0, 0));
    Texture* shown = rig.renderer->GetMaterial().GetTexture(Material::DisplacementMapId());
    ASSERT_EQ(shown, &rig.texture->Target());
    int painted = 0;
    for (const Color& c : shown->GetPixels()) {
        if (c == Color::Clear()) continue;
        ++painted;
        ASSERT_EQ(c, Color(-0.3f, 1.7f, 0.0f, 1.0f));
    }
    EXPECT_GT(painted, 100);
}

struct EdgeCase {
    const char* name;
    float hardness, opacity, pressure;
};

class SphereBrushEdges : public SphereBrushTest, public ::testing::WithParamInterface<EdgeCase> {};

// Replacing a clear texture with white makes the red channel equal to the stroke's strength, which
// is then compared with the formula worked out here.
TEST_P(SphereBrushEdges, StrengthIsTheFallOffTimesOpacityTimesPressure) {
    const EdgeCase e = GetParam();
    PaintRig rig = Sphere();
    rig.brush->radius = 0.5f;
    rig.brush->hardness = e.hardness;
    rig.brush->opacity = e.opacity;
    rig.brush->blendMode = PaintBlendMode::Replace;
    rig.brush->color = Color(1, 1, 1, 1);
    const Vector3 centre = SpherePoint(0.3f, 0.5f);
    // The brush is hit directly because the rig's Stroke fixes the pressure at 1.
    rig.brush->HitPoint(false, 0, e.pressure, 0, centre, Quaternion::Identity());

    // Full strength out to hardness × radius, then 1 − 3u² + 2u³ down to the edge.
    auto expected = [&](float d) {
        float rel = d / 0.5f;
        // This return also guards the division below: with hardness 1, a rel above the hardness is
        // above 1 too, so 1 − hardness is not used as a divisor when it is 0.
        if (rel > 1.0f) return 0.0f;
        float falloff = 1.0f;
        if (rel > e.hardness) {
            // With hardness 0.5 and d = 0.375, rel is 0.75, u is 0.5 and the fall-off is 1 − 0.25
            // × 2 = 0.5.
            float u = (rel - e.hardness) / (1.0f - e.hardness);
            falloff = 1.0f - u * u * (3.0f - 2.0f * u);
        }
        // A pressure of 3 would give 3 at the centre, so the product is capped at 1. The "soft
        // faint and light" case peaks at 0.8 × 0.5 = 0.4.
        return std::min(1.0f, falloff * e.opacity * e.pressure);
    };
    int checked = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float d = Vector3::Distance(TexelPoint(x, y), centre);
            // A hard brush drops from full strength to none at 0.5, so a tiny error in distance
            // there would be an error of up to 1 in strength.
            if (d > 0.49f) continue; // the flat-triangle band at the very edge
            EXPECT_NEAR(rig.Texel(x, y).r, expected(d), 0.03f) << x << ", " << y << " at " << d;
            ++checked;
        }
    EXPECT_GT(checked, 1000);
}

INSTANTIATE_TEST_SUITE_P(Cases, SphereBrushEdges,
                         ::testing::Values(EdgeCase{"hard", 1.0f, 1.0f, 1.0f}, EdgeCase{"soft", 0.0f, 1.0f, 1.0f},
                                           EdgeCase{"half hard", 0.5f, 1.0f, 1.0f},
                                           EdgeCase{"half opacity", 1.0f, 0.5f, 1.0f},
                                           EdgeCase{"soft faint and light", 0.25f, 0.8f, 0.5f},
                                           EdgeCase{"pressure above one", 1.0f, 1.0f, 3.0f}),
                         eng::testing::NameOfCase());

TEST_F(SphereBrushTest, PreviewAndOutOfReachStrokesChangeNothing) {
    PaintRig rig = Sphere();
    rig.brush->radius = 0.3f;
    // The version is compared as well as the pixels, so a write that left the same values would
    // still be noticed.
    const uint64_t before = rig.texture->Target().Version();
    rig.brush->HitPoint(true, 0, 1.0f, 0, Vector3(0, 1, 0), Quaternion::Identity());
    // The point is 0.31 above the top of the sphere, just beyond the radius of 0.3.
    rig.Stroke(Vector3(0, 1.31f, 0));
    rig.Stroke(Vector3(0.1f, 0.05f, 0)); // inside the hollow sphere, farther than the radius from its surface
    EXPECT_EQ(rig.texture->Target().Version(), before);
    for (const Color& c : rig.texture->Target().GetPixels())
        ASSERT_EQ(c, Color::Clear());
}

TEST_F(SphereBrushTest, RotatedAndScaledModelIsPaintedWhereTheBrushIsInWorldSpace) {
    PaintRig rig(Mesh::CreatePlane(2.0f, 2.0f, 6, 6), 64, 64);
    Transform& pose = rig.object->GetTransform();
    pose.SetPosition(Vector3(5, 2, -1));
    pose.SetRotation(Quaternion::Euler(70, 20, 30));
    pose.SetLocalScale(Vector3(3.0f, 1.0f, 0.5f));
    // The hit is given in mesh space and carried through the pose, so it lies exactly on the posed
    // plane.
    const Vector3 hit = pose.TransformPoint(Vector3(0.3f, 0.0f, -0.2f));
    rig.brush->radius = 0.6f;
    rig.Stroke(hit);

    // The plane's texture coordinates run straight along its sides, so each texel's world point is known exactly;
    // the sphere reaches about 0.2 of the plane along its stretched x and 1.2 along its squeezed z.
    int painted = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / 64.0f, v = (static_cast<float>(y) + 0.5f) / 64.0f;
            // The texture spans the whole 2 × 2 plane, so u from 0 to 1 becomes x from −1 to 1,
            // and v becomes z likewise. With no uncovered texels there are no margins to allow
            // for.
            float d = Vector3::Distance(pose.TransformPoint(Vector3((u - 0.5f) * 2.0f, 0.0f, (v - 0.5f) * 2.0f)), hit);
            // Within a thousandth of the radius, rounding alone decides whether a texel is
            // painted.
            if (std::fabs(d - 0.6f) < 1e-3f) continue;
            EXPECT_EQ(rig.Painted(x, y), d < 0.6f) << x << ", " << y << " at " << d;
            painted += rig.Painted(x, y);
        }
    EXPECT_GT(painted, 100);

    // The same stroke at the point's mesh-space position misses: the pose is not ignored.
    PaintRig other(Mesh::CreatePlane(2.0f, 2.0f, 6, 6), 64, 64);
    other.object->GetTransform().SetPosition(Vector3(5, 2, -1));
    other.object->GetTransform().SetRotation(Quaternion::Euler(70, 20, 30));
    other.object->GetTransform().SetLocalScale(Vector3(3.0f, 1.0f, 0.5f));
    // The posed plane is centred about 5.2 units from this point and its corners are about 3 units
    // from that centre, so the surface is more than 2 units away.
    other.Stroke(Vector3(0.3f, 0.0f, -0.2f));
    EXPECT_EQ(other.brush->LastStroke().texels, 0);
}

TEST_F(SphereBrushTest, NearbyTrianglesPaintExactlyWhatEveryTrianglePaints) {
    PaintRig fast = Sphere();
    PaintRig plain = Sphere();
    // Uneven scale turns the brush's sphere into an ellipsoid in mesh space. The nearby selection
    // has to take in all of it, along the axis where it is longest too.
    fast.object->GetTransform().SetLocalScale(Vector3(1.0f, 2.0f, 0.7f));
    plain.object->GetTransform().SetLocalScale(Vector3(1.0f, 2.0f, 0.7f));
    SphereStamp stamp;
    stamp.radius = 0.35f;
    stamp.hardness = 0.3f;
    stamp.strength = 0.6f;
    for (Vector3 at : {Vector3(0, 2, 0), Vector3(0.7f, -0.3f, 0.2f), Vector3(-0.2f, 1.0f, -0.6f), Vector3(1, 0, 0)}) {
        stamp.center = at;
        // Each stroke gets its own colour from its position, so a texel missed by one stroke shows
        // in the channels as well as in the count.
        stamp.color = Color(at.x, at.y, at.z, 1.0f);
        StrokeResult a = fast.texture->Paint(*fast.model, stamp, TriangleSelection::Nearby);
        StrokeResult b = plain.texture->Paint(*plain.model, stamp, TriangleSelection::All);
        EXPECT_EQ(a.texels, b.texels);
    }
    // A texel on an edge shared by two triangles may take its point from either, which can differ in the last bits.
    auto fastPixels = fast.texture->Target().GetPixels();
    auto plainPixels = plain.texture->Target().GetPixels();
    for (size_t i = 0; i < fastPixels.size(); ++i) {
        // Which texels are painted must agree exactly; just the values get the small tolerance.
        ASSERT_EQ(fastPixels[i] == Color::Clear(), plainPixels[i] == Color::Clear()) << i;
        ASSERT_NEAR(fastPixels[i].r, plainPixels[i].r, 1e-4f) << i;
        ASSERT_NEAR(fastPixels[i].a, plainPixels[i].a, 1e-4f) << i;
    }
}

TEST_F(SphereBrushTest, TexelsJustOutsideATriangleAreFilledAndNoFarther) {
    // One triangle in the middle of a 32 × 32 texture, painted all over by a large sphere.
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)});
    // On 32 texels these coordinates put the corners at (8, 8), (24, 8) and (8, 24), the points a,
    // b and c used below.
    mesh->SetUVs({Vector2(0.25f, 0.25f), Vector2(0.75f, 0.25f), Vector2(0.25f, 0.75f)});
    mesh->SetTriangles({0, 1, 2});
    PaintRig rig(std::move(mesh), 32, 32);
    rig.brush->radius = 10.0f;
    rig.Stroke(Vector3(0, 0, 0));
    // Distance from p to the nearest point of the segment from a to b. Clamping t keeps that point
    // between the ends: for p = (4, 8) and the side from (8, 8) to (24, 8), t is −0.25, becomes 0,
    // and the distance is 4.
    auto segment = [](Vector2 p, Vector2 a, Vector2 b) {
        Vector2 ab = b - a;
        float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        return std::hypot(p.x - a.x - ab.x * t, p.y - a.y - ab.y * t);
    };
    const Vector2 a(8, 8), b(24, 8), c(8, 24);
    int margin = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            bool inside = p.x >= 8.0f && p.y >= 8.0f && p.x + p.y <= 32.0f;
            float outside = inside ? 0.0f : std::min({segment(p, a, b), segment(p, b, c), segment(p, c, a)});
            // The margin reaches about 1.5 texels, and the gap between 1.45 and 1.55 is left open.
            // Beside the left edge at x = 8, texel 7 has its middle 0.5 away and must be painted,
            // texel 6 at 1.5 is not checked, and texel 5 at 2.5 must stay clear.
            if (outside <= 1.45f) {
                EXPECT_TRUE(rig.Painted(x, y)) << x << ", " << y;
                margin += !inside;
            } else if (outside > 1.55f) {
                EXPECT_FALSE(rig.Painted(x, y)) << x << ", " << y;
            }
        }
    EXPECT_GT(margin, 40);
}

TEST_F(SphereBrushTest, AMaskKeepsStrokesToTheTexelsItMarksWithTheirMarginsAtAnySize) {
    // The triangle of the margin case, painted all over, with a picture marking the left half of the texture: at
    // the texture's size and as a 2 × 2 picture read under each texel's middle.
    auto picture = [](int size) {
        auto p = std::make_unique<Texture2D>(size, size, TextureFormat::RGBAFloat);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                p->SetPixel(x, y, Color(1, 1, 1, x < size / 2 ? 1.0f : 0.0f));
        return p;
    };
    for (int size : {32, 2}) {
        SCOPED_TRACE(size);
        auto mesh = std::make_unique<Mesh>();
        mesh->SetVertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)});
        mesh->SetUVs({Vector2(0.25f, 0.25f), Vector2(0.75f, 0.25f), Vector2(0.25f, 0.75f)});
        mesh->SetTriangles({0, 1, 2});
        PaintRig rig(std::move(mesh), 32, 32);
        const auto marks = picture(size);
        // The alphas 1 and 0 lie on either side of 0.7. The picture stays owned here and is still
        // alive when the mask is taken off below.
        rig.texture->SetMask(marks.get(), 0.7f);
        EXPECT_TRUE(rig.texture->HasMask());
        rig.brush->radius = 10.0f;
        rig.Stroke(Vector3(0, 0, 0));
        int inside = 0, margin = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const bool covered = p.x >= 8.0f && p.y >= 8.0f && p.x + p.y <= 32.0f;
                if (covered) {
                    // A covered texel is painted exactly where the picture marks it.
                    EXPECT_EQ(rig.Painted(x, y), x < 16) << x << ", " << y;
                    inside += rig.Painted(x, y);
                } else if (rig.Painted(x, y)) {
                    // A margin texel only beside a marked one.
                    EXPECT_LE(x, 16) << x << ", " << y;
                    ++margin;
                }
            }
        EXPECT_GT(inside, 50);
        EXPECT_GT(margin, 20);
        // Without the mask the next stroke reaches the rest of the triangle.
        rig.texture->SetMask(nullptr, 0.7f);
        EXPECT_FALSE(rig.texture->HasMask());
        // Texel (20, 9) lies inside the triangle, as 20.5 + 9.5 = 30 is under 32, but in the
        // unmarked half, so the first stroke left it clear.
        rig.Stroke(Vector3(0, 0, 0));
        EXPECT_TRUE(rig.Painted(20, 9));
    }
}

TEST_F(SphereBrushTest, MarginsDoNotSpillIntoANeighbouringIsland) {
    // Two triangles far apart on the model whose texture footprints touch along x = 16 texels.
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(100, 0, 0), Vector3(101, 0, 0),
                       Vector3(100, 0, 1)});
    mesh->SetUVs({Vector2(0.1f, 0.1f), Vector2(0.5f, 0.1f), Vector2(0.1f, 0.9f), Vector2(0.5f, 0.1f),
                  Vector2(0.9f, 0.1f), Vector2(0.5f, 0.9f)});
    mesh->SetTriangles({0, 1, 2, 3, 4, 5});
    PaintRig rig(std::move(mesh), 32, 32);
    // The second triangle starts 100 units away, so a radius of 5 reaches the first one alone.
    // Paint found in the second footprint can then come just from a margin.
    rig.brush->radius = 5.0f;
    rig.Stroke(Vector3(0, 0, 0));
    int margin = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float px = (static_cast<float>(x) + 0.5f) / 32.0f, py = (static_cast<float>(y) + 0.5f) / 32.0f;
            // Inside the second footprint: right of its upright side at 0.5, above 0.1, and under
            // the slanted side from (0.9, 0.1) to (0.5, 0.9). At py = 0.5 that side is at px =
            // 0.7, as 0.2 + 0.4 × 0.5 = 0.4.
            bool inOther = px >= 0.5f && py >= 0.1f && (px - 0.5f) + (py - 0.1f) * 0.5f <= 0.4f;
            if (inOther) {
                EXPECT_FALSE(rig.Painted(x, y)) << x << ", " << y;
            }
            // The footprint's left side is at 0.1 × 32 = 3.2 texels, so columns 0 to 2 lie wholly
            // outside it and paint there is margin.
            margin += x < 3 && rig.Painted(x, y);
        }
    EXPECT_GT(margin, 10); // the other sides of the painted footprint do get their margin
}

TEST_F(SphereBrushTest, WithoutLiveTargetsAHitWarnsOnceAndDoesNothing) {
    PaintRig rig = Sphere();
    LogCapture log;
    Destroy(*rig.object);
    // Destroy takes effect as the frame runs. The brush sits on an object of its own and lives on,
    // but the rig's pointers to the model's parts must not be used after this.
    Frames(1);
    EXPECT_NO_THROW(rig.Stroke(Vector3(0, 1, 0)));
    EXPECT_NO_THROW(rig.Stroke(Vector3(0, 1, 0)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "has no target model"), 1);
    EXPECT_EQ(rig.brush->LastStroke().texels, 0);
}

TEST_F(SphereBrushTest, SceneFilesSetUpTheKit) {
    SceneLoader::Install();
    eng::testing::TempAssets assets;
    assets.Write("Meshes/ball.mesh.json", R"({"primitive": "sphere", "radius": 1})");
    // Both targets name the object rather than a component, and each field finds the component of
    // its own type there.
    assets.Write("Scenes/Paint.json", R"({"objects": [
      {"name": "Model", "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/ball.mesh.json"}}},
        {"type": "MeshRenderer"}, {"type": "PaintableModel"},
        {"type": "PaintableTexture", "fields": {"width": 64, "height": 32}}]},
      {"name": "Brush", "components": [{"type": "SphereBrush", "fields": {
        "radius": 0.2, "hardness": 0.5, "blendMode": 1, "color": [0.5, -2, 3, 1],
        "targetModel": {"object": "Model"}, "targetTexture": {"object": "Model"}}}]}]})");
    LogCapture log;
    // The message is read just when the load fails, so indexing the first error is not tried on an
    // empty list.
    ASSERT_TRUE(SceneLoader::LoadInto(SceneManager::ActiveScene(), "Scenes/Paint.json"))
        << log.Messages(LogLevel::Error)[0];
    auto* brush = SceneManager::ActiveScene().FindRoot("Brush")->GetComponent<SphereBrush>();
    EXPECT_EQ(brush->blendMode, PaintBlendMode::Replace);
    EXPECT_EQ(brush->targetTexture->Target().Width(), 64);
    brush->HitPoint(false, 0, 1.0f, 0, Vector3(0, 1, 0), Quaternion::Identity());
    EXPECT_GT(brush->LastStroke().texels, 0);
}

TEST_F(SphereBrushTest, ABlendModeOutsideTheEnumerationIsRefused) {
    SceneLoader::Install();
    eng::testing::TempAssets assets;
    assets.Write("Scenes/Bad.json",
                 R"({"objects": [{"components": [{"type": "SphereBrush", "fields": {"blendMode": -99}}]}]})");
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadInto(SceneManager::ActiveScene(), "Scenes/Bad.json"));
    // The whole list is compared, so the error must name the file and the exact field, and no
    // second error may follow it.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{
                  "Scenes/Bad.json: objects[0].components[0].fields.blendMode: value -99 is out of range 0..3"});
}

} // namespace
