/*
 * Turns the live components into one RenderFrame and passes it to the installed backend. RenderNow
 * drives this: the pre-render handlers run, CollectFrame gathers camera, sky, light and draws, the
 * backend draws, and the overlay is cleared. Every camera filters the component lists by its own
 * culling mask; the main one fills the frame itself, and the others become views nested in it.
 * Backend, frame count and handlers live in one shared State.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <map>

#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "mesh/MeshFilter.h"
#include "render/Camera.h"
#include "render/ComponentList.h"
#include "render/Draw2D.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/NullBackend.h"
#include "render/ParticleSystem.h"
#include "render/RenderSettings.h"
#include "render/SpriteRenderer.h"

namespace eng {
namespace {
struct State {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullBackend>();
    uint64_t frames = 0;
    // Sorted by id, and ids are handed out in rising order, so handlers run in the order they were
    // added.
    std::map<int, std::function<void()>> preRender;
    // Reset leaves this counter alone, so an id from before a reset does not come to name a newer
    // handler.
    int nextId = 1;
};
State& S() {
    static State state;
    return state;
}

// Stand-ins for renderers without a material, so the backend always has one to read.
const Material& DefaultMaterial(ShaderKind kind) {
    // Static, because the draws keep the address of the returned material after the Collect
    // functions have ended.
    static const Material lit(ShaderKind::Lit);
    static const Material sprite(ShaderKind::Sprite);
    static const Material particle(ShaderKind::Particle);
    switch (kind) {
    case ShaderKind::Sprite:
        return sprite;
    case ShaderKind::Particle:
        return particle;
    default:
        return lit;
    }
}

bool Drawn(const Component& component, LayerMask mask) {
    return mask.Contains(component.GetSceneObject().Layer());
}

// Visible sprites first go into a local list together with their sort keys; once sorted, only the
// draws are copied to the frame.
void CollectSprites(RenderFrame& frame, LayerMask mask) {
    struct Entry {
        SpriteDraw draw;
        int order;
        float depth;
    };
    std::vector<Entry> entries;
    for (SpriteRenderer* r : ComponentList<SpriteRenderer>::Live()) {
        const Sprite* sprite = r->sprite.Get();
        if (!sprite || !r->IsActiveAndEnabled() || !Drawn(*r, mask)) continue;
        // For a size of (2, 1) and a pivot of (0.5, 0.5), the square from 0 to 1 ends up spanning
        // -1 to 1 across and -0.5 to 0.5 upwards.
        const Vector2 size = sprite->WorldSize();
        // The unit square is scaled to the sprite's size and moved so that the pivot sits at the origin.
        const Matrix4x4 local = Matrix4x4::Translate(Vector3(-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, 0)) *
                                Matrix4x4::Scale(Vector3(size.x, size.y, 1.0f));
        SpriteDraw d;
        d.texture = sprite->texture.Get();
        Rect uv = sprite->UVRect();
        // A flip starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75
        // with width -0.5, which covers the same texels mirrored.
        if (r->flipX) uv = Rect(uv.x + uv.width, uv.y, -uv.width, uv.height);
        if (r->flipY) uv = Rect(uv.x, uv.y + uv.height, uv.width, -uv.height);
        d.uv = uv;
        d.color = r->color;
        // The local matrix acts first, so the pivot offset turns and scales along with the object.
        d.model = r->GetTransform().LocalToWorldMatrix() * local;
        const Material* m = r->material.Get();
        d.material = m ? m : &DefaultMaterial(ShaderKind::Sprite);
        // Distance along the view direction, not straight-line distance: a sprite 3 units ahead
        // and 4 to the side has depth 3, not 5. Moving it sideways therefore does not change its
        // place in the order.
        const float depth = Vector3::Dot(r->GetTransform().Position() - frame.cameraPosition, frame.cameraForward);
        entries.push_back(Entry{d, r->sortingOrder, depth});
    }
    // Lower orders first; within an order the farthest first, so nearer sprites blend over them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Orders 0, 0 and 1 with depths 4, 9 and 20 are drawn as depth 9, 4, 20. Full ties compare
        // as equal, and the stable sort leaves them in list order.
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    frame.sprites.reserve(entries.size());
    for (const Entry& e : entries)
        frame.sprites.push_back(e.draw);
}

void CollectParticles(RenderFrame& frame, LayerMask mask) {
    for (ParticleSystem* system : ComponentList<ParticleSystem>::Live()) {
        if (!system->IsActiveAndEnabled() || system->Particles().empty() || !Drawn(*system, mask)) continue;
        // One draw per system, with its particles in the system's own order; no depth sorting
        // happens here.
        ParticleDraw draw;
        const Material* m = system->material.Get();
        draw.material = m ? m : &DefaultMaterial(ShaderKind::Particle);
        draw.shape = system->shape.Get();
        draw.billboards.reserve(system->Particles().size());
        for (const Particle& p : system->Particles()) {
            Billboard b{p.position, p.size, p.color};
            // Fades in a straight line with age: at 1.5 of a lifetime of 2, a quarter of the alpha
            // is left. The lifetime test prevents a division by zero, and the clamp keeps a
            // particle past its lifetime from getting negative alpha.
            if (system->fadeOut && p.lifetime > 0.0f) b.color.a *= std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
            draw.billboards.push_back(b);
        }
        frame.particles.push_back(std::move(draw));
    }
}

void CollectMeshes(RenderFrame& frame, LayerMask mask) {
    for (MeshRenderer* r : ComponentList<MeshRenderer>::Live()) {
        if (!r->IsActiveAndEnabled() || !Drawn(*r, mask)) continue;
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->GetMeshIfAny() : nullptr;
        if (!mesh || mesh->TriangleCount() == 0) continue;
        const Material* material = r->GetMaterialIfAny();
        frame.meshes.push_back(MeshDraw{mesh, material ? material : &DefaultMaterial(ShaderKind::Lit),
                                        r->GetTransform().LocalToWorldMatrix()});
    }
}

// Serves the main camera and the views alike. A camera field added to RenderFrame must be filled
// here, or a view would keep the main camera's value from the settings it was copied from.
void TakeCamera(RenderFrame& frame, const Camera& camera) {
    const Transform& t = camera.GetTransform();
    frame.hasCamera = true;
    frame.view = camera.ViewMatrix();
    frame.projection = camera.ProjectionMatrix();
    frame.cameraPosition = t.Position();
    frame.cameraForward = t.Forward();
    frame.cameraRight = t.Right();
    frame.cameraUp = t.Up();
    frame.clearColor = camera.backgroundColor;
    frame.viewport = camera.PixelRect();
}

void CollectDraws(RenderFrame& frame, LayerMask mask) {
    CollectMeshes(frame, mask);
    CollectSprites(frame, mask);
    CollectParticles(frame, mask);
}

// Cameras that are not main draw their views over the main picture, in the order they were enabled.
void CollectViews(RenderFrame& frame, const RenderFrame& settings, const Camera* main) {
    const Scene* active = &SceneManager::ActiveScene();
    const Scene* persistent = &SceneManager::PersistentScene();
    for (Camera* camera : ComponentList<Camera>::Live()) {
        // The pointer test keeps the camera that already fills the frame from being drawn twice,
        // even if its isMain is off. Any other camera with isMain set gives no view.
        if (camera == main || camera->isMain || !camera->IsActiveAndEnabled()) continue;
        const Scene* scene = &camera->GetSceneObject().GetScene();
        if (scene != active && scene != persistent) continue;
        RenderFrame view = settings;
        TakeCamera(view, *camera);
        // The copied settings can carry the main camera's skybox, which does not belong in a view
        // laid over the main picture.
        view.hasSkybox = false;
        CollectDraws(view, camera->cullingMask);
        frame.views.push_back(std::move(view));
    }
}
} // namespace

// Falling back to a NullBackend keeps the pointer non-null, which Backend() relies on. Installing
// a backend destroys the one before it, so references taken from Backend() earlier must not be
// kept.
void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

RenderBackend& Renderer::Backend() {
    return *S().backend;
}

RenderFrame Renderer::CollectFrame() {
    RenderFrame frame;
    frame.screenWidth = Screen::Width();
    frame.screenHeight = Screen::Height();
    Camera* camera = Camera::Main();
    if (camera) TakeCamera(frame, *camera);
    if (const Material* sky = RenderSettings::Skybox(); sky && frame.hasCamera) {
        frame.hasSkybox = true;
        RenderSettings::SkyboxColors(*sky, frame.skyTop, frame.skyHorizon, frame.skyBottom);
    }
    if (const Light* light = Light::Main()) {
        frame.lightDirection = light->Direction();
        frame.lightColor = light->color * light->intensity;
        // Keeps alpha at 1 whatever the light's colour and intensity are.
        frame.lightColor.a = 1.0f;
    } else {
        frame.lightDirection = RenderSettings::MainLightDirection();
        frame.lightColor = RenderSettings::MainLightColor();
    }
    frame.ambientLight = RenderSettings::AmbientLight();

    // Taken while the lists are still empty: the further views share the screen and the light.
    const RenderFrame settings = frame;
    // Without a main camera the frame's own draws are left out, but the views and the overlay are
    // still gathered.
    if (frame.hasCamera) CollectDraws(frame, camera->cullingMask);
    CollectViews(frame, settings, camera);
    frame.overlay = Draw2D::Pending();
    return frame;
}

// Handlers have to run before CollectFrame, or the overlay quads they submit would miss this
// frame. Since a copy of the list is run, a handler removed during the pass can still be called
// once more, and one added during it first runs in the next frame.
void Renderer::RenderNow() {
    // Copied first: a handler may remove itself (or add others) while it runs.
    std::vector<std::function<void()>> handlers;
    for (const auto& [id, handler] : S().preRender)
        handlers.push_back(handler);
    for (const auto& handler : handlers) {
        // Each handler has its own try block, so one that throws a standard exception does not
        // stop those after it.
        try {
            handler();
        } catch (const std::exception& e) {
            Log::Error(Format("Renderer: a pre-render handler failed: {0}", e.what()));
        }
    }
    const RenderFrame frame = CollectFrame();
    // Counted before drawing, so a frame whose backend throws still counts.
    ++S().frames;
    try {
        Backend().Draw(frame);
    } catch (const std::exception& e) {
        Log::Error(Format("Renderer: the backend failed to draw the frame: {0}", e.what()));
    }
    // Outside the try block, so the quads of a failed frame are not drawn again in the next one.
    Draw2D::Clear();
}

uint64_t Renderer::FramesRendered() {
    return S().frames;
}

int Renderer::AddPreRenderHandler(std::function<void()> handler) {
    const int id = S().nextId++;
    S().preRender.emplace(id, std::move(handler));
    return id;
}

void Renderer::RemovePreRenderHandler(int id) {
    S().preRender.erase(id);
}

void Renderer::Reset() {
    S().frames = 0;
    Draw2D::Clear();
}

} // namespace eng
