/*
 * Checks painting from two sides: how a painter lays strokes into a model's texture, and how
 * progress is measured from such a texture. The painter tests place a painter on a unit sphere,
 * call its update directly and read back the brush colour and the painted texels. The progress
 * tests skip the brush and write alpha values straight into a small render target, then compare
 * the reported share and the started and ended events with worked numbers or with a plain
 * reference check. In both groups a comparison picture decides by its alpha which texels count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "managers/Level.h"
#include "mesh/MeshFilter.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "paint/SphereBrush.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/RenderTexture.h"
#include "render/SurfaceShading.h"
#include "render/Texture2D.h"
#include "support/GameFixture.h"
#include "support/SurfaceReference.h"
#include "surface/PaintProgressHandler.h"
#include "surface/Painter.h"
#include "surface/PlayerPainterHandler.h"

using namespace eng;
namespace reference = eng::testing::reference;
using Kestrum::PaintProgressHandler;

namespace {

// Sets up a unit sphere at the origin that can be painted, and a painter with its brush on top of
// it. The raw pointers refer to components that belong to their scene objects; only the mesh is
// owned here.
class PainterTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        sphere = Mesh::CreateSphere(1.0f, 32, 16);
        SceneObject& model = SceneObject::Create("Model");
        model.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*sphere));
        model.AddComponent<MeshRenderer>();
        paintable = &model.AddComponent<PaintableModel>();
        texture = &model.AddComponent<PaintableTexture>();
        SceneObject& object = SceneObject::Create("Painter");
        // This is the top of the sphere, so a brush of radius 0.3 touches the surface, and
        // expected offsets can be worked out from (0, 1, 0).
        object.GetTransform().SetPosition({0, 1, 0});
        brush = &object.AddComponent<SphereBrush>();
        brush->radius = 0.3f;
        painter = &object.AddComponent<Painter>();
        painter->MyDecal = Ref<SphereBrush>(*brush);
    }
    // Makes a new scene object on each call, even for a name already in use, so one case can list
    // several points under its own name.
    Transform& Point(const std::string& name, Vector3 position) {
        Transform& t = SceneObject::Create(name).GetTransform();
        t.SetPosition(position);
        return t;
    }
    // Counts by alpha alone, because the colour holds an offset: a stroke made right on a
    // reference point is (0, 0, 0, 1) and must still count as painted.
    static int PaintedTexels(PaintableTexture& target) {
        int n = 0;
        for (const Color& c : target.Target().GetPixels())
            n += c.a > 0.0f;
        return n;
    }

    // The model's mesh filter refers to this mesh, so it has to live as long as the model is in
    // use.
    std::unique_ptr<Mesh> sphere;
    PaintableModel* paintable = nullptr;
    PaintableTexture* texture = nullptr;
    SphereBrush* brush = nullptr;
    Painter* painter = nullptr;
};

// The update is called by hand while the painter is off, so it is the painter itself that must
// hold back. Setting a target alone must not switch it on.
TEST_F(PainterTest, SwitchedOffItPaintsNothingAndLeavesTheColour) {
    painter->SetTarget(paintable, texture, {Ref<Transform>(Point("P", {0, 3, 0}))});
    EXPECT_FALSE(painter->Enabled());
    EXPECT_EQ(painter->distanceMultiplier, 1.0f);
    brush->color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    painter->OnUpdate();
    EXPECT_EQ(brush->color, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(PaintedTexels(*texture), 0);
}

// The colour is the vector from the painter to its nearest point times the multiplier, with alpha
// 1. From (0, 1, 0) the point (0, 1, -3) is 3 away and (5, 5, 5) about 8.1, so the first wins, and
// 1.5 times (0, 0, -3) gives -4.5 in blue. Neither the sign nor the size is clamped.
TEST_F(PainterTest, ColoursTheStrokeWithTheScaledOffsetToTheNearestPointFirstOfEquals) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        float multiplier;
        Color expected;
    };
    const Case cases[] = {
        {"on a reference point", {{0, 1, 0}}, 1.0f, Color(0, 0, 0, 1)},
        {"two at equal distance: the first", {{1, 1, 0}, {-1, 1, 0}}, 1.0f, Color(1, 0, 0, 1)},
        {"multiplier 2, a point 0.25 above", {{0, 1.25f, 0}}, 2.0f, Color(0, 0.5f, 0, 1)},
        {"signed, beyond 1", {{0, 1, -3}, {5, 5, 5}}, 1.5f, Color(0, 0, -4.5f, 1)},
    };
    for (const Case& c : cases) {
        std::vector<Ref<Transform>> points;
        for (const Vector3& p : c.points)
            points.emplace_back(Point(c.name, p));
        painter->SetTarget(paintable, texture, points);
        painter->distanceMultiplier = c.multiplier;
        painter->Enable(true);
        // Without this the texels of the case before would satisfy the count below, even if this
        // stroke missed.
        texture->Clear();
        painter->OnUpdate();
        EXPECT_EQ(brush->color, c.expected) << c.name;
        EXPECT_GT(PaintedTexels(*texture), 0) << c.name << ": the stroke landed in the level's texture";
    }
}

TEST_F(PainterTest, LiftedByThePaintedReliefItStillPaintsTheOffsetFromTheRestingSurface) {
    // The feet stand on the relief: 0.1 above the top of the sphere the painter paints what it would paint on it.
    painter->SetTarget(paintable, texture, {Ref<Transform>(Point("P", {0, 1.25f, 0}))});
    painter->Enable(true);
    for (float lift : {0.0f, 0.1f}) {
        painter->GetTransform().SetPosition({0, 1.0f + lift, 0});
        texture->Clear();
        painter->OnUpdate();
        // At a lift of 0.1 the point is only 0.15 above the painter. The expected 0.25 is its
        // height above the sphere's top at y = 1, so the lift must not enter the colour.
        EXPECT_NEAR(brush->color.g, 0.25f, 1e-5f) << lift;
        EXPECT_GT(PaintedTexels(*texture), 0) << lift;
    }
}

TEST_F(PainterTest, AimsTheBrushAtTheLevelThroughThePlayerPartAndControlsSwitchPaintingOff) {
    SceneObject& levelObject = SceneObject::Create("Level");
    Level& level = levelObject.AddComponent<Level>();
    level.targetModel = Ref<PaintableModel>(*paintable);
    level.targetTexture = Ref<PaintableTexture>(*texture);
    level.referencePoints = {Ref<Transform>(Point("P", {0, 2, 0}))};
    auto& part = SceneObject::Create("Player").AddComponent<Kestrum::PlayerPainterHandler>();
    part.painter = Ref<Painter>(*painter);
    part.Init(level);
    EXPECT_EQ(brush->targetModel.Get(), paintable);
    EXPECT_EQ(brush->targetTexture.Get(), texture);
    EXPECT_EQ(painter->referencePoints.size(), 1u);
    // Painting is switched on before each call, so finding it off shows that EnableControls did
    // it. That holds for both values: giving the controls back does not start painting either.
    for (bool controls : {true, false}) {
        painter->Enable(true);
        part.EnableControls(controls);
        EXPECT_EQ(part.Enabled(), controls);
        EXPECT_FALSE(painter->Enabled());
    }
}

TEST_F(PainterTest, AStrokeAcrossTheOutlinePaintsAndMovesOnlyWhatTheComparisonPictureMarks) {
    // The comparison picture marks the half of the texture left of u = 0.5, a meridian of the sphere; the
    // player strokes along the equator across it, toward a point well off the surface.
    const int width = texture->Target().Width(), height = texture->Target().Height();
    Texture2D marks(width, height, TextureFormat::RGBAFloat);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            marks.SetPixel(x, y, Color(1, 1, 1, x < width / 2 ? 1.0f : 0.0f));
    Level& level = SceneObject::Create("Level").AddComponent<Level>();
    level.targetModel = Ref<PaintableModel>(*paintable);
    level.targetTexture = Ref<PaintableTexture>(*texture);
    // The picture is handed to the measure only, so the painter can learn of it just through the
    // level's progress handler when the player part is initialised.
    auto& measure = SceneObject::Create("Measure").AddComponent<PaintProgressHandler>();
    measure.comparisonTexture = Ref<Texture2D>(marks);
    level.progressHandler = Ref<Kestrum::ProgressHandler>(measure);
    level.referencePoints = {Ref<Transform>(Point("P", {-3, 0.5f, 0}))};
    auto& part = SceneObject::Create("Player").AddComponent<Kestrum::PlayerPainterHandler>();
    part.painter = Ref<Painter>(*painter);
    part.Init(level);
    painter->Enable(true);
    // The angle passes pi, where the sphere's point is (-1, 0, 0) on the outline. Steps of 0.05
    // are far smaller than the brush radius of 0.3, so neighbouring strokes overlap and leave no
    // gaps.
    for (float phi = 2.6f; phi <= 3.7f; phi += 0.05f) {
        painter->GetTransform().SetPosition({std::cos(phi), 0.0f, std::sin(phi)});
        painter->OnUpdate();
    }

    // Read as the surface shader reads the map, at every vertex the stroke reached: outside the picture neither
    // tinted nor moved, inside both, with the outline between two rings of vertices.
    const RenderTexture& map = texture->Target();
    const Color albedo(0.2f, 0.8f, 0.3f, 1.0f), paint(1.0f, 0.2f, 0.2f, 1.0f);
    int inside = 0, outside = 0;
    for (size_t i = 0; i < sphere->Vertices().size(); ++i) {
        const Vector2 uv = sphere->UVs()[i];
        const Vector3 offset = SurfaceShading::Displacement(map, uv);
        const Color shown = SurfaceShading::Tinted(albedo, paint, map.Sample(uv).a);
        const bool reached = Vector3::Distance(sphere->Vertices()[i], Vector3(-1, 0, 0)) < 0.6f;
        // Vertices within 1/64 of the outline fall in neither group, so the edge itself is not
        // judged. All the others on the unmarked side must be untouched, whether the stroke came
        // near them or not; the count takes only those it reached.
        if (uv.x > 0.5f + 1.0f / 64.0f) {
            SCOPED_TRACE(::testing::Message() << "outside at " << uv.x << ", " << uv.y);
            EXPECT_EQ(offset, Vector3(0, 0, 0));
            EXPECT_EQ(shown, albedo);
            outside += reached;
        } else if (reached && uv.x < 0.5f - 1.0f / 64.0f && std::fabs(uv.y - 0.5f) < 0.01f) {
            SCOPED_TRACE(::testing::Message() << "inside at " << uv.x << ", " << uv.y);
            // From (-1, 0, 0) to the point at (-3, 0.5, 0) is about 2.06, so a texel painted in
            // full lies well above this bound, while one blended down to a faint edge would not.
            EXPECT_GT(offset.Magnitude(), 1.0f);
            EXPECT_GT(SurfaceShading::PaintAmount(map.Sample(uv).a), 0.99f);
            ++inside;
        }
    }
    // The checks in the loop pass without a word if no vertex qualifies, so these counts make sure
    // both sides were really looked at.
    EXPECT_GE(inside, 2);
    EXPECT_GE(outside, 4) << "the stroke reached past the outline";
}

// Each faulty setup is updated twice, so a warning repeated every frame would show up as a count
// of 2.
TEST_F(PainterTest, WithoutABrushOrTargetsItWarnsOnceNamingTheObjectAndNeverCrashes) {
    LogCapture log;
    SceneObject& object = SceneObject::Create("Brushless");
    Painter& bare = object.AddComponent<Painter>();
    bare.SetTarget(paintable, texture, {Ref<Transform>(Point("P", {0, 2, 0}))});
    bare.Enable(true);
    bare.OnUpdate();
    bare.OnUpdate();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Brushless"), 1);

    log.Clear();
    painter->SetTarget(nullptr, nullptr, {}); // a level with nothing to paint
    painter->Enable(true);
    painter->OnUpdate();
    painter->OnUpdate();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Painter"), 1);
    // With a reference point in the list the painter gets as far as the brush, which then lacks
    // its targets. The log is not cleared here, so the 2 below is the painter's earlier warning
    // plus one from the brush.
    painter->SetTarget(nullptr, nullptr, {Ref<Transform>(Point("Q", {0, 2, 0}))});
    painter->OnUpdate();
    painter->OnUpdate();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "the brush reports its missing targets once";
}

TEST_F(PainterTest, ALevelWhoseTargetCannotBePaintedStillValidatesAndWarnsOnceNamingTheModel) {
    // A model whose mesh has no texture coordinates: there is nowhere in a texture for a stroke to land.
    auto bare = std::make_unique<Mesh>();
    // Only positions and triangles are copied from the sphere; the texture coordinates are left
    // out on purpose.
    bare->SetVertices(sphere->Vertices());
    bare->SetTriangles(sphere->Triangles());
    SceneObject& model = SceneObject::Create("Unmapped model");
    model.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*bare));
    model.AddComponent<MeshRenderer>();
    auto& unmapped = model.AddComponent<PaintableModel>();
    auto& target = model.AddComponent<PaintableTexture>();
    Level& level = SceneObject::Create("Level").AddComponent<Level>();
    level.targetModel = Ref<PaintableModel>(unmapped);
    level.targetTexture = Ref<PaintableTexture>(target);
    level.progressHandler =
        Ref<Kestrum::ProgressHandler>(SceneObject::Create("Measure").AddComponent<PaintProgressHandler>());
    level.referencePoints = {Ref<Transform>(Point("P", {0, 2, 0}))};
    EXPECT_TRUE(level.Validate());

    LogCapture log;
    painter->SetTarget(level.targetModel.Get(), level.targetTexture.Get(), level.referencePoints);
    painter->Enable(true);
    for (int frame = 0; frame < 3; ++frame)
        painter->OnUpdate();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Together with the total of 1 above, this shows that the single warning of the three frames
    // is the one that names the model.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unmapped model"), 1);
    EXPECT_EQ(PaintedTexels(target), 0);
}

// The texture check on small pictures; the painted texture is a float render target in the model's material.
class PaintProgressTest : public eng::testing::GameTest {
public:
    // The handler is told only which mesh renderer to use, so the painted texture reaches it
    // through the material's displacement map. The subscriptions record events and reported values
    // in order for the tests to compare.
    void SetUp() override {
        GameTest::SetUp();
        SceneObject& model = Build(R"({"objects": [{"name": "Model", "components": [
            {"type": "MeshRenderer"},
            {"type": "Kestrum::PaintProgressHandler", "fields": {"meshRenderer": {"object": "Model"}}}]}]})");
        handler = model.GetComponent<PaintProgressHandler>();
        painted = std::make_unique<RenderTexture>(Width, Height);
        model.GetComponent<MeshRenderer>()->GetMaterial().SetTexture("_DisplacementMap", Ref<Texture>(*painted));
        handler->OnPaintStarted.Subscribe([this] { events.push_back("started"); });
        handler->OnPaintEnded.Subscribe([this] { events.push_back("ended"); });
        handler->OnProgressChanged.Subscribe([this](float p) { progress.push_back(p); });
    }
    // A comparison picture marking the left half (alpha 1), the rest alpha 0.
    std::unique_ptr<Texture2D> LeftHalf(int width = Width, int height = Height) {
        auto picture = std::make_unique<Texture2D>(width, height, TextureFormat::RGBAFloat);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture->SetPixel(x, y, Color(0, 0, 0, x < width / 2 ? 1.0f : 0.0f));
        return picture;
    }
    // Swaps in a new comparison picture. The fixture takes ownership first, because the handler
    // gets only a reference, and the list of marked texels has to be rebuilt since it was made
    // from the old picture.
    void Use(std::unique_ptr<Texture2D> picture) {
        comparison = std::move(picture);
        handler->comparisonTexture = Ref<Texture2D>(*comparison);
        handler->BuildPixelIndices();
    }
    // Paints `count` texels (alpha 1) in reading order from texel `from`.
    void PaintTexels(int from, int count, float alpha = 1.0f) {
        Color* texels = painted->Pixels();
        for (int i = from; i < from + count; ++i)
            texels[i].a = alpha;
        // The loop writes straight into the texel array, so the texture has to be told that its
        // contents changed. The range is not checked here: from + count must stay within Width *
        // Height.
        painted->MarkModified();
    }

    // That makes 128 texels, 64 of them marked by LeftHalf, numbered y * Width + x.
    static constexpr int Width = 16, Height = 8;
    PaintProgressHandler* handler = nullptr;
    std::unique_ptr<RenderTexture> painted;
    std::unique_ptr<Texture2D> comparison;
    std::vector<std::string> events;
    std::vector<float> progress;
};

TEST_F(PaintProgressTest, MarksTexelsFromAlphaPointSevenAndCountsAlphaAboveAHalfAtEightBitPrecision) {
    auto picture = std::make_unique<Texture2D>(Width, Height, TextureFormat::RGBAFloat);
    picture->SetPixel(0, 0, Color(0, 0, 0, 0.7f));
    // The largest float below 0.7 must stay unmarked, which is why the list below jumps from 0 to
    // 2. The picture is a float one so that storing the value does not round it.
    picture->SetPixel(1, 0, Color(0, 0, 0, std::nextafter(0.7f, 0.0f)));
    picture->SetPixel(2, 0, Color(0, 0, 0, 1.0f));
    picture->SetPixel(3, 0, Color(0, 0, 0, 0.9f));
    Use(std::move(picture));
    EXPECT_EQ(handler->PixelIndices(), (std::vector<int32_t>{0, 2, 3}));

    // The check reads the texture back through an 8-bit picture: 127/255 is below a half, and a float alpha of
    // exactly 0.5 rounds to 128/255, the first byte above it.
    Color* texels = painted->Pixels();
    texels[0].a = 0.5f;
    texels[2].a = 127.0f / 255.0f;
    texels[3].a = std::nextafter(127.5f / 255.0f, 0.0f);
    painted->MarkModified();
    // Of the three marked texels only the first counts: 0.5 becomes byte 128, while the other two
    // become 127. Texel 3 lies just under the point where rounding would lift it to 128.
    EXPECT_FLOAT_EQ(handler->CheckProgress(), 1.0f / 3.0f);
    reference::TextureCheck plain;
    plain.BuildPixelIndices(*comparison);
    bool started;
    EXPECT_FLOAT_EQ(plain.CheckProgress(*painted, started), 1.0f / 3.0f);
}

// Growth is counted over the whole texture, the share only over marked texels. The painted totals
// at the first three checks are 11, 21 and 32, so the growth is 11, 10 and 11. Only more than 10
// counts as painting, which gives started, ended, started while the share stays 0.
TEST_F(PaintProgressTest, PaintStartsOnGrowthAbovePaintedMinDeltaOnlyAndEveryMaskedTexelReportsOneOverBothTargets) {
    Use(LeftHalf());
    // Only the right half of rows, outside the mask: 11 texels at the first check (more than 10).
    PaintTexels(Width / 2, 8);
    PaintTexels(Width + Width / 2, 3);
    EXPECT_EQ(handler->CheckProgress(), 0.0f);
    PaintTexels(Width + Width / 2 + 3, 2);
    PaintTexels(2 * Width + Width / 2, 8); // growth of exactly 10
    EXPECT_EQ(handler->CheckProgress(), 0.0f);
    PaintTexels(3 * Width + Width / 2, 8);
    PaintTexels(4 * Width + Width / 2, 3); // 11 more
    EXPECT_EQ(handler->CheckProgress(), 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "ended", "started"}));

    for (int y = 0; y < Height; ++y)
        PaintTexels(y * Width, Width / 2);
    events.clear();
    EXPECT_EQ(handler->CheckProgress(), 1.0f);
    EXPECT_EQ(handler->CheckProgress(), 1.0f) << "painting stopped: the same share";
    // The 64 marked texels filled at once are growth enough to start; the second check finds
    // nothing new and ends it, although the share is full.
    EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"}));

    // The routine reports it scaled: 1 / (0.65 * 0.8).
    Frames(3);
    // Three frames are just enough for one report: the list, the start of the routine, then the
    // first check. The reported value goes above 1, as it is measured against the targets and not
    // clamped.
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f / (0.65f * 0.8f));
    EXPECT_NEAR(progress.back(), 1.923f, 0.001f);
}

TEST_F(PaintProgressTest, ChecksOneFrameAfterTheListThenEveryFifthOfASecondOfGameTime) {
    // Set by hand instead of through Use, which would build the list at once and hide that the
    // first frame does it.
    comparison = LeftHalf();
    handler->comparisonTexture = Ref<Texture2D>(*comparison);
    Frames(1); // first frame: the list
    EXPECT_FALSE(handler->PixelIndices().empty());
    Frames(1); // the check routine starts
    EXPECT_TRUE(progress.empty());
    Frames(1); // the first check
    EXPECT_EQ(progress.size(), 1u);
    Frames(9, 0.02f); // 0.18 s
    EXPECT_EQ(progress.size(), 1u);
    Frames(1, 0.02f); // 0.2 s
    EXPECT_EQ(progress.size(), 2u);
    Frames(50, 0.02f);
    // Fifty frames of 0.02 s are one second, which adds five checks to the two before.
    EXPECT_EQ(progress.size(), 7u);
}

TEST_F(PaintProgressTest, AnUnusableComparisonPictureWarnsOnceNamingItAndReportsZeroEveryCheck) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Texture2D>(PaintProgressTest&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"none", [](PaintProgressTest&) { return std::unique_ptr<Texture2D>(); }, "cannot be read"},
        {"nothing marked", [](PaintProgressTest&) { return std::make_unique<Texture2D>(Width, Height); },
         "no texel with alpha 0.7"},
        {"another size", [](PaintProgressTest& t) { return t.LeftHalf(Width * 2, Height); }, "differs in size"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the counts separate. It is opened before the list is
        // built, so a warning from the build and one from a later check would add up to 2 and
        // fail.
        LogCapture log;
        comparison = c.make(*this);
        if (comparison) comparison->SetAssetPath("Pictures/mask.png");
        handler->comparisonTexture = comparison ? Ref<Texture2D>(*comparison) : Ref<Texture2D>();
        handler->BuildPixelIndices();
        // Every texel is painted, so a share of 0 can only come from the unusable picture and not
        // from missing paint.
        for (int y = 0; y < Height; ++y)
            PaintTexels(y * Width, Width);
        for (int check = 0; check < 3; ++check)
            EXPECT_EQ(handler->CheckProgress(), 0.0f) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Warning, c.reason), 1) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Warning, comparison ? "Pictures/mask.png" : "(none)"), 1) << c.name;
    }
}

// The fast check against the plain read-back and merge on random textures: alphas around the painted and
// marked thresholds (and beyond 0..1, and undefined), random masks; identical shares and events every check.
TEST_F(PaintProgressTest, MatchesThePlainReadBackAndMergeOnRandomTextures) {
    // The fixed seed repeats the same sequence, so a failing round and check can be run again.
    std::mt19937 rng(99);
    const float alphas[] = {0.0f,
                            0.5f,
                            std::nextafter(0.5f, 0.0f),
                            std::nextafter(0.5f, 1.0f),
                            127.0f / 255.0f,
                            128.0f / 255.0f,
                            127.5f / 255.0f,
                            std::nextafter(127.5f / 255.0f, 0.0f),
                            1.0f,
                            -2.0f,
                            7.5f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            0.7f,
                            0.69f};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(alphas)) - 1);
    std::uniform_int_distribution<int> coin(0, 3);
    reference::TextureCheck plain;
    for (int round = 0; round < 6; ++round) {
        // Even rounds keep the alphas exact in a float picture; odd rounds store them in 8 bits,
        // so the marking is also compared on rounded values.
        auto picture =
            std::make_unique<Texture2D>(Width, Height, round % 2 ? TextureFormat::RGBA8 : TextureFormat::RGBAFloat);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                picture->SetPixel(x, y, Color(0, 0, 0, round == 5 && y == 0 ? 1.0f : alphas[pick(rng)]));
        Use(std::move(picture));
        plain.BuildPixelIndices(*comparison);
        ASSERT_EQ(std::vector<int32_t>(plain.pixelIndices.begin(), plain.pixelIndices.end()), handler->PixelIndices());
        if (plain.pixelIndices.empty()) continue;
        events.clear();
        std::vector<std::string> plainEvents;
        painted->Clear(Color::Clear());
        for (int check = 0; check < 8; ++check) {
            Color* texels = painted->Pixels();
            // About a quarter of the texels change before each check, and they may lose paint as
            // well as gain it, so the painted count can also shrink between checks.
            for (int i = 0; i < Width * Height; ++i)
                if (coin(rng) == 0) texels[i].a = alphas[pick(rng)];
            painted->MarkModified();
            bool started;
            const float expected = plain.CheckProgress(*painted, started);
            plainEvents.push_back(started ? "started" : "ended");
            // Compared for exact equality, not within a tolerance: both must reach the same count
            // over the same number of marked texels.
            EXPECT_EQ(handler->CheckProgress(), expected) << "round " << round << " check " << check;
        }
        // One event is expected for each of the eight checks, in the same order, so a check that
        // sends none or two would shift the list and fail.
        EXPECT_EQ(events, plainEvents) << "round " << round;
        // Checks that no temporary render texture is still held once the round's checks are over.
        EXPECT_EQ(RenderTexture::TemporaryCount(), 0u);
    }
}

} // namespace
