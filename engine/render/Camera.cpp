#include "render/Camera.h"

#include <cmath>

#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "data/TypeRegistry.h"
#include "math/MathF.h"

namespace eng {
namespace {
struct MainCache {
    Ref<Camera> camera;
    int frame = -1;
};
MainCache& Cache() {
    static MainCache cache;
    return cache;
}

bool Qualifies(const Camera& camera) {
    return camera.isMain && camera.IsActiveAndEnabled();
}

Camera* FindIn(const Scene& scene) {
    for (Transform* root : scene.Roots())
        for (Camera* camera : root->GetSceneObject().GetComponentsInChildren<Camera>())
            if (Qualifies(*camera)) return camera;
    return nullptr;
}
} // namespace

Camera* Camera::Main() {
    // One walk of the hierarchy per frame; a cached camera that stopped qualifying is looked up again.
    MainCache& cache = Cache();
    if (cache.frame == Time::FrameCount())
        if (Camera* camera = cache.camera.Get(); camera && Qualifies(*camera)) return camera;
    Camera* found = FindIn(SceneManager::ActiveScene());
    if (!found) found = FindIn(SceneManager::PersistentScene());
    cache.camera = Ref<Camera>(found);
    cache.frame = found ? Time::FrameCount() : -1;
    return found;
}

float Camera::ScreenAspect() {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::View(t.Position(), t.Rotation());
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
    if (orthographic) {
        const float h = orthographicSize;
        return Matrix4x4::Orthographic(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(ScreenAspect());
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Transform& t = GetTransform();
    // In the camera's own frame: x right, y up, z the depth along its forward.
    const Vector3 local = Quaternion::Inverse(t.Rotation()) * (worldPoint - t.Position());
    const float aspect = ScreenAspect();
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect);
        ny = local.y / orthographicSize;
    } else {
        const float tanHalf = std::tan(fieldOfView * math::Deg2Rad * 0.5f);
        // A point on the camera plane has no screen position; a tiny depth keeps the division finite.
        float depth = std::fabs(local.z) < 1e-20f ? std::copysign(1e-20f, local.z) : local.z;
        nx = local.x / (depth * tanHalf * aspect);
        ny = local.y / (depth * tanHalf);
    }
    return Vector3((nx * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
                   (ny * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), local.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const Transform& t = GetTransform();
    const float aspect = ScreenAspect();
    const float nx = screenPoint.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
    const float ny = screenPoint.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
    const float depth = screenPoint.z;
    Vector3 local;
    if (orthographic) {
        local = Vector3(nx * orthographicSize * aspect, ny * orthographicSize, depth);
    } else {
        const float tanHalf = std::tan(fieldOfView * math::Deg2Rad * 0.5f);
        local = Vector3(nx * depth * tanHalf * aspect, ny * depth * tanHalf, depth);
    }
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const Vector3 origin = ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, nearClip));
    if (orthographic) return Ray{origin, GetTransform().Forward()};
    const Vector3 farther = ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, nearClip + 1.0f));
    return Ray{origin, (farther - origin).Normalized()};
}

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize);
}

} // namespace eng
