// Draws a deformed and a painted model in a real window and writes what the window shows to a PNG, to look at:
// surface_screenshot ASSETS_FOLDER OUT.png. The left sphere has had a deformer driven over its front, which
// pulls the vertices it passed onto a point in front of the sphere; the right one has had a painter driven over
// it, whose strokes carry the offset to a point above, so the surface shader lifts the painted band toward it.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "GameTypes.h"
#include "analytics/AnalyticsModule.h"
#include "animation/AnimationModule.h"
#include "core/Application.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "input/InputModule.h"
#include "paint/PaintModule.h"
#include "physics/PhysicsModule.h"
#include "platform/EventPump.h"
#include "platform/GLBackend.h"
#include "platform/Screenshot.h"
#include "platform/Window.h"
#include "render/RenderModule.h"
#include "render/Renderer.h"
#include "surface/DeformableMesh.h"
#include "surface/Deformer.h"
#include "surface/Painter.h"
#include "ui/UiModule.h"

using namespace eng;

namespace {

// main() finds the objects by these names, so the two must be changed together. The spheres stand
// at x -1.3 and 1.3, and the camera looks at them from z -6, which makes -z their front. The
// Painter's MyDecal refers to its own object, where the SphereBrush sits.
const char* SceneText = R"({"objects": [
  {"name": "Environment", "components": [{"type": "RenderEnvironment", "fields": {"ambientLight": [0.3, 0.3, 0.34, 1]}}]},
  {"name": "Camera", "transform": {"position": [0, 0.3, -6]}, "components": [{"type": "Camera", "fields": {"fieldOfView": 40}}]},
  {"name": "Sun", "transform": {"euler": [40, 35, 0]}, "components": [{"type": "Light"}]},
  {"name": "Deformed", "transform": {"position": [-1.3, 0, 0], "scale": [2, 2, 2]}, "components": [
     {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/sphere.mesh.json"}}},
     {"type": "MeshRenderer", "fields": {"sharedMaterial": {"asset": "Materials/demo_surface.json"}}},
     {"type": "SurfaceDeformation::DeformableMesh"}]},
  {"name": "Pull", "transform": {"position": [-1.3, 0.2, -1.8]}},
  {"name": "Deformer", "components": [{"type": "SurfaceDeformation::Deformer", "fields": {"radius": 0.35}}]},
  {"name": "Painted", "transform": {"position": [1.3, 0, 0], "scale": [2, 2, 2]}, "components": [
     {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/sphere.mesh.json"}}},
     {"type": "MeshRenderer", "fields": {"sharedMaterial": {"asset": "Materials/demo_surface.json"}}},
     {"type": "PaintableModel"}, {"type": "PaintableTexture", "fields": {"width": 256, "height": 256}}]},
  {"name": "Lift", "transform": {"position": [1.3, 2.2, 0]}},
  {"name": "Painter", "components": [
     {"type": "SphereBrush", "fields": {"radius": 0.3, "hardness": 0.5, "blendMode": 1}},
     {"type": "Painter", "fields": {"MyDecal": {"object": "Painter"}, "distanceMultiplier": 0.25}}]}
]})";

} // namespace

// Returns 2 for wrong arguments, 1 when the window, the backend or the capture fails, and 0 once
// the picture is written. The number of moved vertices is only printed and does not affect the
// result.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: surface_screenshot ASSETS_FOLDER OUT.png\n");
        return 2;
    }
    // The scene text names its components by type and its meshes and materials by relative path,
    // so the modules, the game types and the asset root all have to be in place before
    // SceneLoader::Build() runs.
    SceneLoader::Install();
    InstallPhysicsModule();
    InstallRenderModule();
    InstallInputModule();
    InstallUiModule();
    InstallAnimationModule();
    InstallPaintModule();
    InstallAnalyticsModule();
    Vanto::RegisterGameTypes();
    AssetStore::SetRoot(argv[1]);

    // Opened before the backend is initialised, because OpenGL calls need a current context.
    Window window;
    if (!window.Open()) {
        std::fprintf(stderr, "surface_screenshot: no window: %s\n", window.Error().c_str());
        return 1;
    }
    auto backend = std::make_unique<GLBackend>();
    if (!backend->Initialise()) return 1;
    // The renderer takes ownership here, so the local pointer is empty from now on.
    Renderer::SetBackend(std::move(backend));
    Application::SetHeadless(false);
    // Uses the drawable size in pixels, the same size the capture reads at the end.
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    SceneLoader::Build(SceneManager::ActiveScene(), Json::parse(SceneText), "surface screenshot");
    Scene& scene = SceneManager::ActiveScene();

    auto& mesh = *scene.Find("Deformed")->GetComponent<SurfaceDeformation::DeformableMesh>();
    auto& deformer = *scene.Find("Deformer")->GetComponent<SurfaceDeformation::Deformer>();
    // The listed transform is the point towards which the touched vertices are pulled.
    deformer.SetTarget(&mesh, {Ref<Transform>(scene.Find("Pull")->GetTransform())});
    auto& painter = *scene.Find("Painter")->GetComponent<Painter>();
    SceneObject& painted = *scene.Find("Painted");
    painter.SetTarget(painted.GetComponent<PaintableModel>(), painted.GetComponent<PaintableTexture>(),
                      {Ref<Transform>(scene.Find("Lift")->GetTransform())});
    painter.Enable(true);

    EventPump events;
    bool ok = true;
    constexpr int Frames = 90;
    // Dividing by Frames - 1 lets t run from 0 to exactly 1, so the last frame, the one captured,
    // completes the stroke.
    for (int frame = 0; frame < Frames; ++frame) {
        // Both drive a wave across the front of their sphere (radius 1), just above the surface.
        const float t = static_cast<float>(frame) / (Frames - 1);
        // Yaw sweeps from -1.1 to 1.1 radians, about 63 degrees to either side, while pitch swings
        // up to 0.35 radians through roughly one and a half waves.
        const float yaw = -1.1f + 2.2f * t, pitch = 0.35f * std::sin(t * 9.0f);
        // A unit vector from the sphere's centre: yaw 0 and pitch 0 give (0, 0, -1), straight at
        // the camera.
        const Vector3 front(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
        // The factor 1.02 keeps the tool 0.02 outside the sphere, well within the deformer's
        // radius of 0.35 and the brush's 0.3, so both still reach the surface.
        deformer.GetTransform().SetPosition(Vector3(-1.3f, 0, 0) + front * 1.02f);
        painter.GetTransform().SetPosition(Vector3(1.3f, 0, 0) + front * 1.02f);
        events.Pump(window);
        FrameLoop::RunFrame(1.0f / 60.0f);
        // The capture has to come after the last frame is drawn and before the swap, since the
        // back buffer's contents are undefined once it has been swapped.
        if (frame == Frames - 1)
            ok = Screenshot::CaptureBackBuffer(std::filesystem::absolute(argv[2]), window.DrawableWidth(),
                                               window.DrawableHeight());
        window.SwapBuffers();
    }
    std::printf("moved %d of %d vertices\n", mesh.DeformedCount(), mesh.VertCount());
    // Tears down in reverse order: the scene's objects first, then the backend they were drawn
    // with, and the window last, when main() returns.
    ResetEngine();
    Renderer::SetBackend(nullptr);
    return ok ? 0 : 1;
}
