#include "surface/GoalPreview.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "math/MathF.h"
#include "render/MeshRenderer.h"
#include "render/Renderer.h"
#include "surface/PaintProgressHandler.h"
#include "surface/SurfaceModel.h"
#include "surface/TargetTree.h"

namespace Kestrum {

namespace {

// The mesh as the level file gives it, before anything deformed it.
const eng::Mesh* OriginalMesh(const eng::MeshFilter& filter) {
    if (const eng::Mesh* shared = filter.sharedMesh.Get()) return shared;
    return filter.GetMeshIfAny();
}

bool Finite(const eng::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

std::unique_ptr<eng::Mesh> GoalPreview::MiniatureMesh(const eng::Mesh& original,
                                                      const SurfaceDeformation::ShapeRecipe* recipe, int vertices) {
    if (recipe && vertices > 0 && original.VertexCount() > vertices && recipe->spacing > 0.0f) {
        // The vertex count goes with the surface over the square of the edge length.
        SurfaceDeformation::ShapeRecipe coarse = *recipe;
        coarse.spacing *=
            std::sqrt(static_cast<float>(original.VertexCount()) / static_cast<float>(std::max(vertices, 1)));
        std::string error;
        if (auto mesh = SurfaceDeformation::EvenMesh::Build(coarse, error);
            mesh && mesh->TriangleCount() > 0 && mesh->VertexCount() < original.VertexCount())
            return mesh;
    }
    return original.Clone();
}

std::vector<eng::Vector3> GoalPreview::FinishedVertices(std::span<const eng::Vector3> vertices,
                                                        const eng::Transform& meshTransform,
                                                        std::span<const eng::Vector3> worldTargets) {
    std::vector<eng::Vector3> finished(vertices.begin(), vertices.end());
    if (worldTargets.empty()) return finished;
    // The deformers compare in the mesh's own space, with the targets carried into it, and take the first of
    // equally near targets; the tree gives exactly that.
    std::vector<eng::Vector3> local(worldTargets.size());
    for (size_t i = 0; i < worldTargets.size(); ++i)
        local[i] = meshTransform.InverseTransformPoint(worldTargets[i]);
    SurfaceDeformation::TargetTree tree;
    tree.Build(local);
    for (eng::Vector3& v : finished)
        if (const int nearest = tree.Nearest(v); nearest >= 0) v = local[static_cast<size_t>(nearest)];
    return finished;
}

float GoalPreview::ReliefAngle(std::span<const eng::Vector3> before, std::span<const eng::Vector3> after,
                               eng::Vector3 center) {
    eng::Vector3 sum;
    float total = 0.0f;
    const size_t count = std::min(before.size(), after.size());
    for (size_t i = 0; i < count; ++i) {
        const float moved = (after[i] - before[i]).Magnitude();
        if (!Finite(before[i]) || !std::isfinite(moved)) continue;
        sum += (before[i] - center) * moved;
        total += (before[i] - center).Magnitude() * moved;
    }
    // A relief spread evenly round the upright axis (or about its ends) has no side of its own.
    const float side = std::sqrt(sum.x * sum.x + sum.z * sum.z);
    if (!(total > 1e-6f) || !(side > 0.1f * total)) return NAN;
    return std::atan2(sum.x, -sum.z) * eng::math::Rad2Deg;
}

std::unique_ptr<eng::Texture2D> GoalPreview::PaintedPicture(const eng::Texture2D& comparison, const eng::Texture* base,
                                                            eng::Color paint) {
    const int width = std::max(comparison.Width(), base ? base->Width() : 1);
    const int height = std::max(comparison.Height(), base ? base->Height() : 1);
    auto picture = std::make_unique<eng::Texture2D>(width, height);
    std::vector<eng::Color> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const std::vector<eng::Color> marks = comparison.GetPixels();
    const int cw = comparison.Width(), ch = comparison.Height();
    paint.a = 1.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each texel takes the comparison texel and the base colour under its own middle.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            const int cx = std::min(cw - 1, static_cast<int>(u * static_cast<float>(cw)));
            const int cy = std::min(ch - 1, static_cast<int>(v * static_cast<float>(ch)));
            const bool marked = marks[static_cast<size_t>(cy) * static_cast<size_t>(cw) + static_cast<size_t>(cx)].a >=
                                PaintProgressHandler::MarkedFrom;
            eng::Color c = marked ? paint : (base ? base->Sample(eng::Vector2(u, v)) : eng::Color::White());
            c.a = 1.0f;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = c;
        }
    picture->SetPixels(pixels);
    picture->Apply();
    return picture;
}

void GoalPreview::OnStart() {
    // Nothing to show until a level has been set up (the start-up one may have been before this first frame).
    if (!_mesh) Hide();
}

void GoalPreview::OnLevelInitialized() {
    ::Level* level = Managers::GameManager::PlayedLevel();
    if (!level || !Build(*level)) {
        Hide();
        return;
    }
    Show(false);
}

void GoalPreview::OnLevelStarted() {
    if (_mesh) Show(true);
}

bool GoalPreview::Build(::Level& level) {
    SurfaceDeformation::DeformableMesh* deformable = level.deformableMesh.Get();
    eng::MeshFilter* source = deformable ? deformable->GetComponent<eng::MeshFilter>() : nullptr;
    const eng::Mesh* original = source ? OriginalMesh(*source) : nullptr;
    eng::MeshFilter* target = model.Get();
    if (!original || original->TriangleCount() == 0 || !target) {
        eng::Log::Warning(eng::Format("{0}: the level '{1}' has no model to preview", GetSceneObject().Path(),
                                      level.GetSceneObject().Path()));
        _mesh.reset();
        _levelModel = eng::Ref<eng::MeshRenderer>();
        return false;
    }
    const eng::Transform& meshTransform = deformable->GetTransform();
    eng::MeshRenderer* levelRenderer = deformable->GetComponent<eng::MeshRenderer>();
    const eng::Material* levelMaterial = levelRenderer ? levelRenderer->GetMaterialIfAny() : nullptr;

    // The level's recipe describes its mesh only while the filter still holds the mesh the recipe built.
    const auto* recipeModel = deformable->GetComponent<SurfaceDeformation::SurfaceModel>();
    const SurfaceDeformation::ShapeRecipe recipe =
        recipeModel ? recipeModel->Recipe() : SurfaceDeformation::ShapeRecipe();
    const bool fromRecipe = recipeModel && recipeModel->Built() == original;
    auto mesh = MiniatureMesh(*original, fromRecipe ? &recipe : nullptr, miniatureVertices);
    auto material = std::make_unique<eng::Material>(eng::ShaderKind::Lit);
    std::unique_ptr<eng::Texture2D> picture;
    if (levelMaterial) {
        material->color = levelMaterial->color;
        static const int glossiness = eng::Material::PropertyToId("_Glossiness");
        if (levelMaterial->HasFloat(glossiness)) material->SetFloat(glossiness, levelMaterial->GetFloat(glossiness));
    }
    const eng::Texture* baseTexture = levelMaterial ? levelMaterial->MainTexture() : nullptr;

    // The miniature stands as the level's model does (a ring turned to show its hole) and at its scale; it only
    // turns about the upright axis.
    const eng::Quaternion standing = meshTransform.Rotation();
    const eng::Vector3 scale = meshTransform.LossyScale();
    auto stand = [&](std::span<const eng::Vector3> vertices) {
        std::vector<eng::Vector3> out;
        out.reserve(vertices.size());
        for (const eng::Vector3& v : vertices)
            out.push_back(standing * eng::Vector3::Scale(v, scale));
        return out;
    };
    const std::vector<eng::Vector3> rest = mesh->Vertices();
    const std::vector<eng::Vector3> before = stand(rest);
    std::vector<eng::Vector3> after;

    const auto* paint = dynamic_cast<const PaintProgressHandler*>(level.progressHandler.Get());
    if (const eng::Texture2D* comparison = paint ? paint->comparisonTexture.Get() : nullptr) {
        // A paint level: the shape stays, the marked region shows in the colour the level paints with.
        static const int paintColorId = eng::Material::PropertyToId("_PaintColor");
        const eng::Color colour =
            levelMaterial && levelMaterial->HasColor(paintColorId) ? levelMaterial->GetColor(paintColorId) : paintColor;
        picture = PaintedPicture(*comparison, baseTexture, colour);
        material->SetMainTexture(eng::Ref<eng::Texture>(*picture));
        mesh->SetVertices(before);
        std::vector<eng::Vector3> normals;
        normals.reserve(mesh->Normals().size());
        for (const eng::Vector3& n : mesh->Normals())
            normals.push_back((standing * n).Normalized());
        if (normals.size() == before.size())
            mesh->SetNormals(std::move(normals));
        else
            mesh->RecalculateNormals();
    } else {
        // The points as the deformers get them: the listed ones and those the level makes at load.
        const std::vector<eng::Vector3> targets = level.ReferencePositions();
        after = stand(FinishedVertices(rest, meshTransform, targets));
        mesh->SetVertices(after);
        mesh->RecalculateNormals();
        if (baseTexture) material->SetMainTexture(eng::Ref<eng::Texture>(*const_cast<eng::Texture*>(baseTexture)));
    }

    // Framed around what is drawn: the middle of the finished vertices.
    const std::vector<eng::Vector3>& drawn = after.empty() ? before : after;
    eng::Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (const eng::Vector3& v : drawn)
        if (Finite(v)) {
            lo = eng::Vector3::Min(lo, v);
            hi = eng::Vector3::Max(hi, v);
        }
    _center = Finite(lo) && Finite(hi) ? (lo + hi) * 0.5f : eng::Vector3::Zero();
    float radius = 0.0f;
    for (const eng::Vector3& v : drawn)
        if (Finite(v)) radius = std::max(radius, (v - _center).Magnitude());
    _radius = radius > 1e-4f ? radius : 1.0f;
    // The camera looks along +z. A new shape's relief is turned toward it; otherwise the start point (where a
    // paint region lies) is.
    _startAngle = after.empty() ? NAN : ReliefAngle(before, after, _center);
    if (!std::isfinite(_startAngle)) {
        _startAngle = 0.0f;
        if (const eng::Transform* start = level.playerStartPoint.Get()) {
            const eng::Vector3 d = start->Position() - meshTransform.Position() - _center;
            if (d.x * d.x + d.z * d.z > 1e-8f) _startAngle = std::atan2(d.x, -d.z) * eng::math::Rad2Deg;
        }
    }
    _angle = _startAngle;
    _turned = 0.0f;

    target->GetTransform().SetLocalScale(eng::Vector3::One());
    target->SetSharedMesh(eng::Ref<eng::Mesh>(*mesh));
    if (auto* renderer = target->GetComponent<eng::MeshRenderer>())
        renderer->SetSharedMaterial(eng::Ref<eng::Material>(*material));
    _levelModel = levelRenderer ? eng::Ref<eng::MeshRenderer>(*levelRenderer) : eng::Ref<eng::MeshRenderer>();
    // The old miniature's assets go only now that nothing points at them.
    _mesh = std::move(mesh);
    _material = std::move(material);
    _painted = picture != nullptr;
    _picture = std::move(picture);
    return true;
}

void GoalPreview::Show(bool inCorner) {
    _inCorner = inCorner;
    _shown = true;
    if (eng::Camera* camera = previewCamera.Get()) {
        camera->rect = PlacedRect();
        camera->backgroundColor = inCorner ? playBackground : introBackground;
        camera->SetEnabled(true);
    }
    if (eng::Text* label = introLabel.Get()) {
        label->text = _painted ? paintCaption : shapeCaption;
        label->GetSceneObject().SetActive(!inCorner);
    }
    Frame();
}

void GoalPreview::Hide() {
    _shown = false;
    if (eng::Camera* camera = previewCamera.Get()) camera->SetEnabled(false);
    if (eng::Text* label = introLabel.Get()) label->GetSceneObject().SetActive(false);
}

eng::Rect GoalPreview::ScreenRect() const {
    const float w = static_cast<float>(eng::Screen::Width()), h = static_cast<float>(eng::Screen::Height());
    auto share = [w, h](const eng::Rect& r) { return eng::Rect(r.x * w, r.y * h, r.width * w, r.height * h); };
    if (!_inCorner) {
        eng::Rect r = introArea ? introArea->ScreenRect() : share(introRect);
        // The main view scales with the screen's height and each level has its own model and start point, while
        // the area is placed in points from the top: where they meet, the area gives up its lower part rather
        // than cover the character or the model.
        const eng::Camera* main = eng::Camera::Main();
        if (!main || main == previewCamera.Get()) return r;
        const eng::Vector3 up = main->GetTransform().Up();
        float floor = -INFINITY;
        auto stayAbove = [&](const eng::Vector3& centre, float radius) {
            const eng::Vector3 top = main->WorldToScreenPoint(centre + up * radius);
            if (top.z > 0.0f && std::isfinite(top.y)) floor = std::max(floor, top.y);
        };
        if (const eng::Transform* point = keepAbove.Get()) stayAbove(point->Position(), keepAboveRadius);
        if (const eng::MeshRenderer* level = _levelModel.Get(); level && level->GetSceneObject().ActiveInHierarchy()) {
            const eng::Bounds bounds = level->WorldBounds();
            stayAbove(bounds.center, std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z}));
        }
        floor += 6.0f * eng::Screen::PixelRatio();
        if (r.y < floor) {
            const float end = r.y + r.height;
            r.y = floor;
            r.height = std::max(0.0f, end - r.y);
        }
        return r;
    }
    eng::Rect r = playArea ? playArea->ScreenRect() : share(playRect);
    // Fractions of the screen and a narrow screen can both bring the corner onto a widget: it then starts a small
    // gap below it. Each move goes down, so a few passes settle it whatever order the widgets are listed in.
    const float gap = 8.0f * eng::Screen::PixelRatio();
    for (size_t pass = 0; pass <= keepClearOf.size(); ++pass) {
        bool moved = false;
        for (const eng::Ref<eng::RectTransform>& ref : keepClearOf) {
            const eng::RectTransform* widget = ref.Get();
            if (!widget || !widget->GetSceneObject().ActiveInHierarchy()) continue;
            const eng::Rect clear = widget->ScreenRect();
            if (!r.Overlaps(clear)) continue;
            r.y = clear.y - gap - r.height;
            moved = true;
        }
        if (!moved) break;
    }
    return r;
}

eng::Rect GoalPreview::PlacedRect() const {
    const float w = static_cast<float>(eng::Screen::Width()), h = static_cast<float>(eng::Screen::Height());
    if (!(w > 0.0f) || !(h > 0.0f)) return _inCorner ? playRect : introRect;
    const eng::Rect r = ScreenRect();
    // Kept on the screen: a camera's rectangle outside 0..1 would draw nothing, or stretch.
    const float x0 = std::clamp(r.x / w, 0.0f, 1.0f), y0 = std::clamp(r.y / h, 0.0f, 1.0f);
    const float x1 = std::clamp((r.x + r.width) / w, x0, 1.0f), y1 = std::clamp((r.y + r.height) / h, y0, 1.0f);
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

void GoalPreview::OnUpdate() {
    if (!_shown || !_mesh) return;
    // The screen may have changed size since the rectangle was placed.
    if (eng::Camera* camera = previewCamera.Get()) camera->rect = PlacedRect();
    // Without a window nothing is drawn, so the miniature need not turn.
    if (eng::Renderer::IsHeadless()) return;
    _turned = std::fmod(_turned + turnSpeed * eng::Time::UnscaledDeltaTime(), 360.0f);
    // A painted picture lies on one side: the miniature sways about it so it stays in view. A new shape is worth
    // seeing from every side.
    _angle = _painted ? _startAngle + paintSway * std::sin(_turned * eng::math::Deg2Rad) : _startAngle + _turned;
    Frame();
}

void GoalPreview::Frame() {
    eng::MeshFilter* target = model.Get();
    if (!target) return;
    // Turned about the upright axis through its middle, which stays at this object's origin.
    const eng::Quaternion turn = eng::Quaternion::Euler(0.0f, _angle, 0.0f);
    target->GetTransform().SetLocalPositionAndRotation(-(turn * _center), turn);

    eng::Camera* camera = previewCamera.Get();
    if (!camera) return;
    // Far enough back that the sphere holding the miniature fits the narrower of the two view angles.
    const float halfHeight = std::max(1.0f, camera->fieldOfView) * 0.5f * eng::math::Deg2Rad;
    const float halfWidth = std::atan(std::tan(halfHeight) * camera->Aspect());
    const float half = std::clamp(std::min(halfHeight, halfWidth), 0.05f, 1.5f);
    const float distance = _radius * 1.08f / std::sin(half);
    const float pitch = viewPitch * eng::math::Deg2Rad;
    const eng::Vector3 back(0.0f, std::sin(pitch), -std::cos(pitch));
    camera->GetTransform().SetLocalPositionAndRotation(back * distance, eng::Quaternion::LookRotation(-back));
    camera->nearClip = std::max(1e-3f, distance - _radius * 1.5f);
    camera->farClip = distance + _radius * 1.5f;
}

void GoalPreview::Reflect(eng::TypeBuilder<GoalPreview>& type) {
    type.Field("previewCamera", &GoalPreview::previewCamera)
        .Field("model", &GoalPreview::model)
        .Field("introRect", &GoalPreview::introRect)
        .Field("introArea", &GoalPreview::introArea)
        .Field("keepAbove", &GoalPreview::keepAbove)
        .Field("keepAboveRadius", &GoalPreview::keepAboveRadius)
        .Field("introLabel", &GoalPreview::introLabel)
        .Field("shapeCaption", &GoalPreview::shapeCaption)
        .Field("paintCaption", &GoalPreview::paintCaption)
        .Field("playRect", &GoalPreview::playRect)
        .Field("playArea", &GoalPreview::playArea)
        .Field("keepClearOf", &GoalPreview::keepClearOf)
        .Field("introBackground", &GoalPreview::introBackground)
        .Field("playBackground", &GoalPreview::playBackground)
        .Field("turnSpeed", &GoalPreview::turnSpeed)
        .Field("paintSway", &GoalPreview::paintSway)
        .Field("viewPitch", &GoalPreview::viewPitch)
        .Field("paintColor", &GoalPreview::paintColor)
        .Field("miniatureVertices", &GoalPreview::miniatureVertices);
}

} // namespace Kestrum
