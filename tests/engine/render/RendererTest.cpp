/*
 * Checks what the renderer gathers from the scene and when it passes that to the backend. Most
 * tests call CollectFrame, which returns the frame as data, and look at its cameras, lights, draws
 * and nested views without drawing. The others run engine frames, where the render phase calls the
 * pre-render handlers, hands the frame to the backend and empties the overlay queue. Backend and
 * screen size are shared state, so tests that change them put them back.
 */
#include "render/Renderer.h"

#include "core/SceneObject.h"
#include "core/Screen.h"
#include "engine/render/RenderTestFixture.h"
#include "mesh/MeshFilter.h"
#include "render/Camera.h"
#include "render/Draw2D.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/NullBackend.h"
#include "render/ParticleSystem.h"
#include "render/RenderSettings.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

class RendererTest : public testing::RenderTest {
protected:
    // A recording backend points at a vector local to the test body, which is gone by now, so the
    // backend is taken out before the base class tears the engine down.
    void TearDown() override {
        Renderer::SetBackend(nullptr);
        RenderTest::TearDown();
    }
};

/// Keeps what it was asked to draw, as plain numbers.
class RecordingBackend : public RenderBackend {
public:
    struct Seen {
        size_t meshes, sprites, particles, overlay;
    };
    // Lives outside the backend because SetBackend takes ownership of that; the test can still
    // read the counts from its own vector.
    std::vector<Seen>* seen;
    explicit RecordingBackend(std::vector<Seen>* out) : seen(out) {}
    void Draw(const RenderFrame& f) override {
        seen->push_back({f.meshes.size(), f.sprites.size(), f.particles.size(), f.overlay.size()});
    }
};

TEST_F(RendererTest, FrameHoldsCameraSkyLightAndEveryEnabledRenderer) {
    SceneObject& cameraObject = SceneObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::Green();
    cameraObject.GetTransform().SetPosition(Vector3(0, 1, -10));

    auto mesh = Mesh::CreateCube(1);
    Material material(ShaderKind::Lit);
    SceneObject& box = SceneObject::Create("Box");
    box.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(mesh.get()));
    box.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(&material));
    box.GetTransform().SetPosition(Vector3(2, 0, 0));
    SceneObject& hidden = SceneObject::Create("Hidden");
    hidden.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(mesh.get()));
    // This renderer is disabled and the next one has no mesh filter, and neither may add a draw,
    // so the frame holds the box alone.
    hidden.AddComponent<MeshRenderer>().SetEnabled(false);
    SceneObject::Create("No mesh").AddComponent<MeshRenderer>();

    RenderFrame frame = Renderer::CollectFrame();
    ASSERT_TRUE(frame.hasCamera);
    EXPECT_EQ(frame.clearColor, Color::Green());
    EXPECT_FALSE(frame.hasSkybox) << "no skybox: the background colour shows";
    EXPECT_EQ(frame.cameraPosition, Vector3(0, 1, -10));
    ASSERT_EQ(frame.meshes.size(), 1u);
    // The frame refers to the mesh and the material by address, so both have to outlive it.
    EXPECT_EQ(frame.meshes[0].mesh, mesh.get());
    EXPECT_EQ(frame.meshes[0].material, &material);
    EXPECT_EQ(frame.meshes[0].model.GetPosition(), Vector3(2, 0, 0));
    // With no light in the scene yet, the direction is the one the render settings give; the sun
    // added below replaces it.
    EXPECT_EQ(frame.lightDirection, RenderSettings::MainLightDirection());

    Material sky(ShaderKind::Skybox);
    sky.SetColor("_TopColor", Color::Blue());
    sky.SetColor("_BottomColor", Color::Black());
    RenderSettings::SetSkybox(Ref<Material>(&sky));
    SceneObject& sun = SceneObject::Create("Sun");
    sun.AddComponent<Light>().intensity = 0.5f;
    sun.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    frame = Renderer::CollectFrame();
    ASSERT_TRUE(frame.hasSkybox);
    EXPECT_EQ(frame.skyTop, Color::Blue());
    // No horizon colour was set, so it is worked out: blue 1 and black 0 average to 0.5.
    EXPECT_EQ(frame.skyHorizon, Color(0, 0, 0.5f, 1)) << "two colours: the horizon is their mean";
    EXPECT_NEAR(frame.lightDirection.y, -1.0f, 1e-5f) << "a light turned 90° about x shines down";
    // The light's intensity is already multiplied into the colour: 0.5 times a red of 1.
    EXPECT_FLOAT_EQ(frame.lightColor.r, 0.5f);

    ResetEngine();
    EXPECT_EQ(RenderSettings::Skybox(), nullptr) << "the reset forgets the scene's skybox";
}

TEST_F(RendererTest, SpritesComeSortedAndParticlesAsBillboards) {
    SceneObject::Create("Camera").AddComponent<Camera>().GetTransform().SetPosition(Vector3(0, 0, -10));
    Texture2D picture(200, 100);
    auto sprite = Sprite::Create(Ref<Texture2D>(&picture));
    SceneObject& front = SceneObject::Create("Front");
    auto& frontRenderer = front.AddComponent<SpriteRenderer>();
    frontRenderer.sprite = Ref<Sprite>(sprite.get());
    // Front was created first, so creation order alone would list it first; its order of 1 against
    // the default of Back must put it last.
    frontRenderer.sortingOrder = 1;
    frontRenderer.flipX = true;
    SceneObject& back = SceneObject::Create("Back");
    back.AddComponent<SpriteRenderer>().sprite = Ref<Sprite>(sprite.get());

    SceneObject& sparks = SceneObject::Create("Sparks");
    auto& system = sparks.AddComponent<ParticleSystem>();
    // Emits at once, with no frame run, so there are exactly four particles to collect.
    system.Emit(4);

    RenderFrame frame = Renderer::CollectFrame();
    ASSERT_EQ(frame.sprites.size(), 2u);
    // A negative uv width reads the picture from right to left, which is how flipX reaches the
    // backend without a change to the model matrix.
    EXPECT_EQ(frame.sprites[1].uv.width, -1.0f) << "the higher order last, mirrored";
    EXPECT_EQ(frame.sprites[0].texture, &picture);
    // 200 x 100 texels at 100 per unit: a 2 x 1 quad centred on the object.
    EXPECT_EQ(frame.sprites[0].model.MultiplyPoint3x4(Vector3(0, 0, 0)), Vector3(-1, -0.5f, 0));
    // The model matrix maps the unit square onto the sprite: corner (0, 0) goes to (-1, -0.5) and
    // corner (1, 1) to (1, 0.5).
    EXPECT_EQ(frame.sprites[0].model.MultiplyPoint3x4(Vector3(1, 1, 0)), Vector3(1, 0.5f, 0));
    ASSERT_EQ(frame.particles.size(), 1u);
    EXPECT_EQ(frame.particles[0].billboards.size(), 4u);
    // No material was assigned to the system, so the renderer has to supply one.
    EXPECT_NE(frame.particles[0].material, nullptr);
    EXPECT_EQ(frame.particles[0].shape, nullptr);

    // A shape picture travels with the draw, whatever the material.
    system.shape = Ref<Texture>(&picture);
    frame = Renderer::CollectFrame();
    ASSERT_EQ(frame.particles.size(), 1u);
    EXPECT_EQ(frame.particles[0].shape, &picture);
}

TEST_F(RendererTest, RenderPhaseDrawsOverlayOnceInOrderAndClearsIt) {
    std::vector<RecordingBackend::Seen> seen;
    Renderer::SetBackend(std::make_unique<RecordingBackend>(&seen));
    EXPECT_FALSE(Renderer::IsHeadless());
    Draw2D::Quad(Rect(0, 0, 10, 10), Color::Red());
    // Runs in every frame before the overlay is drawn, so its quad joins the red one in frame 1,
    // stands alone in frame 2, and is missing in frame 3 once the handler is removed.
    int handler = Renderer::AddPreRenderHandler([] { Draw2D::Quad(Rect(5, 5, 10, 10), Color::Blue()); });
    Frames(2);
    Renderer::RemovePreRenderHandler(handler);
    Frames(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].overlay, 2u);
    EXPECT_EQ(seen[1].overlay, 1u) << "the quad submitted before the first frame was drawn once";
    EXPECT_EQ(seen[2].overlay, 0u);
    EXPECT_TRUE(Draw2D::Pending().empty());
    // The backend is called even without a camera, since the overlay does not depend on one.
    EXPECT_EQ(seen[0].meshes, 0u) << "no camera, no scene";
}

// A camera that is not main draws a view of its own layers into its rectangle, after the main picture and with
// its light; the main camera leaves out the layers its mask does not hold.
TEST_F(RendererTest, CamerasThatAreNotMainAddViewsOfTheirOwnLayersInTheirRectangles) {
    Screen::SetSize(800, 600);
    SceneObject& mainObject = SceneObject::Create("Main");
    auto& main = mainObject.AddComponent<Camera>();
    // Inverting the bit of layer 31 gives a mask of all the other layers.
    main.cullingMask = LayerMask(~LayerMask::FromLayer(31).value);
    mainObject.GetTransform().SetPosition(Vector3(0, 0, -10));
    SceneObject& cornerObject = SceneObject::Create("Corner");
    auto& corner = cornerObject.AddComponent<Camera>();
    corner.isMain = false;
    corner.cullingMask = LayerMask::FromLayer(31);
    // Given in fractions of the screen. At 800 x 600 this becomes x = 600, y = 300, width 200 and
    // height 300, the viewport expected below.
    corner.rect = Rect(0.75f, 0.5f, 0.25f, 0.5f);
    corner.backgroundColor = Color(0, 0, 0, 0.5f);
    cornerObject.GetTransform().SetPosition(Vector3(0, -50, -5));

    auto mesh = Mesh::CreateCube(1);
    Material material(ShaderKind::Lit);
    // Both objects share one mesh and one material, so only layer and position tell their draws
    // apart.
    auto place = [&](const char* name, int layer) -> SceneObject& {
        SceneObject& object = SceneObject::Create(name);
        object.SetLayer(layer);
        object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(mesh.get()));
        object.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(&material));
        return object;
    };
    place("Level", 0);
    SceneObject& gem = place("Gem", 31);
    gem.GetTransform().SetPosition(Vector3(0, -50, 0));

    RenderFrame frame = Renderer::CollectFrame();
    EXPECT_EQ(frame.viewport, Rect(0, 0, 800, 600));
    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].model.GetPosition(), Vector3(0, 0, 0)) << "the main picture leaves the gem out";
    ASSERT_EQ(frame.views.size(), 1u);
    const RenderFrame& view = frame.views[0];
    EXPECT_TRUE(view.hasCamera);
    EXPECT_FALSE(view.hasSkybox);
    EXPECT_EQ(view.viewport, Rect(600, 300, 200, 300));
    EXPECT_EQ(view.clearColor, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(view.cameraPosition, Vector3(0, -50, -5));
    // The view has no light of its own and takes over that of the main picture.
    EXPECT_EQ(view.lightDirection, frame.lightDirection);
    // The first matrix element is the horizontal scale, which depends on the aspect. The camera
    // has to use 200 / 300 from its rectangle and not 800 / 600 from the screen.
    EXPECT_EQ(view.projection.m[0], corner.ProjectionMatrix(200.0f / 300.0f).m[0]) << "the rectangle's aspect";
    ASSERT_EQ(view.meshes.size(), 1u);
    EXPECT_EQ(view.meshes[0].model.GetPosition(), Vector3(0, -50, 0));
    // Views go one level deep: the view of a second camera holds none itself.
    EXPECT_TRUE(view.views.empty());

    corner.SetEnabled(false);
    EXPECT_TRUE(Renderer::CollectFrame().views.empty()) << "a disabled camera draws nothing";
    // The screen size outlasts the scene objects, so it is set back for the tests that follow.
    Screen::SetSize(1280, 720);
}

TEST_F(RendererTest, HeadlessByDefault) {
    EXPECT_TRUE(Renderer::IsHeadless());
    const uint64_t before = Renderer::FramesRendered();
    Frames(3);
    // Frames are counted even when no backend shows them, so code that waits for rendered frames
    // also moves on in a headless run.
    EXPECT_EQ(Renderer::FramesRendered(), before + 3);
}

} // namespace
} // namespace eng
