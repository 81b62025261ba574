/*
 * Chooses the main camera and converts between world space, clip space and screen pixels. Enabling
 * and disabling keep the shared ComponentList up to date, and Main filters that list. The
 * conversions start from the object's transform and from PixelRect, whose size also gives the
 * aspect of the default projection, so drawing and picking agree on the same rectangle. Nothing is
 * cached: each call works from the current fields, transform and screen size.
 */
#include "render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "data/TypeRegistry.h"
#include "math/MathF.h"
#include "render/ComponentList.h"

namespace eng {
namespace {
bool Qualifies(const Camera& camera) {
    return camera.isMain && camera.IsActiveAndEnabled();
}

// Where a camera stands in hierarchy order: its scene (active first), then the sibling indices from the root down.
std::vector<int> HierarchyKey(const Camera& camera) {
    // Built from the camera up to its root and then reversed, so that comparing keys compares the
    // scene first and the deepest level last. A camera under child 1 of root 2 in the active
    // scene, itself sibling 0, gets {0, 2, 1, 0}; one on root 0 of the other scene gets {1, 0} and
    // sorts after it. A parent's key is a prefix of its child's, so the parent comes first.
    std::vector<int> key;
    for (const Transform* t = &camera.GetTransform(); t; t = t->Parent()) {
        if (t->Parent()) {
            key.push_back(t->SiblingIndex());
            continue;
        }
        // A root has no parent to be a sibling under, so its place in the scene's root list stands
        // in for the sibling index.
        const auto& roots = t->GetSceneObject().GetScene().Roots();
        key.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), t) - roots.begin()));
    }
    key.push_back(&camera.GetSceneObject().GetScene() == &SceneManager::ActiveScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}
} // namespace

Camera* Camera::Main() {
    // Enabled cameras are listed as they enable, so finding the main one never walks the scene; the hierarchy
    // order is worked out only when several qualify.
    Camera* found = nullptr;
    std::vector<int> foundKey;
    const Scene* active = &SceneManager::ActiveScene();
    const Scene* persistent = &SceneManager::PersistentScene();
    for (Camera* camera : ComponentList<Camera>::Live()) {
        if (!Qualifies(*camera)) continue;
        const Scene* scene = &camera->GetSceneObject().GetScene();
        // Cameras of further scenes are left out, which is why HierarchyKey needs only 0 and 1 to
        // rank the scene.
        if (scene != active && scene != persistent) continue;
        if (!found) {
            found = camera;
            continue;
        }
        // An empty key means not worked out yet: a finished key holds at least the scene and the
        // root index. Once set, it always belongs to the camera in found.
        if (foundKey.empty()) foundKey = HierarchyKey(*found);
        std::vector<int> key = HierarchyKey(*camera);
        // The comparison is strict, so of two cameras with equal keys the one enabled first stays.
        if (key < foundKey) {
            found = camera;
            foundKey = std::move(key);
        }
    }
    return found;
}

void Camera::OnEnable() {
    ComponentList<Camera>::Add(*this);
}

void Camera::OnDisable() {
    ComponentList<Camera>::Remove(*this);
}

float Camera::ScreenAspect() {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // A rectangle reaching past the screen (or given as nonsense) is cut to the screen; one left with no area
    // keeps a pixel, so the aspect and the screen mapping stay finite.
    auto clamp01 = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    const float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
    // The edges are clamped, not the size, so a part hanging off the screen is cut away instead of
    // shifted in. With x = -0.5 and width = 1, the edges become 0 and 0.5: the left half of the
    // screen.
    const float x1 = clamp01(rect.x + rect.width), y1 = clamp01(rect.y + rect.height);
    if (x0 == 0.0f && y0 == 0.0f && x1 == 1.0f && y1 == 1.0f) return Rect(0.0f, 0.0f, w, h);
    return Rect(x0 * w, y0 * h, std::max(1.0f, (x1 - x0) * w), std::max(1.0f, (y1 - y0) * h));
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.width / r.height;
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::View(t.Position(), t.Rotation());
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    // Written as a negated comparison so that NaN also falls back to 1.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
    if (orthographic) {
        // Half the height; the width follows from the aspect. A size of 5 at aspect 2 shows y from
        // -5 to 5 and x from -10 to 10.
        const float h = orthographicSize;
        return Matrix4x4::Orthographic(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Transform& t = GetTransform();
    // In the camera's own frame: x right, y up, z the depth along its forward.
    const Vector3 local = Quaternion::Inverse(t.Rotation()) * (worldPoint - t.Position());
    const Rect pixels = PixelRect();
    const float aspect = pixels.width / pixels.height;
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
    // Maps -1 … 1 onto the rectangle: nx = 0.5 lands at three quarters of its width. The z
    // returned is the true depth, not the nudged one, and is negative for a point behind the
    // camera. In perspective such a point is also mirrored, so callers need the sign of z to tell
    // it apart.
    return Vector3(pixels.x + (nx * 0.5f + 0.5f) * pixels.width, pixels.y + (ny * 0.5f + 0.5f) * pixels.height,
                   local.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const Transform& t = GetTransform();
    const Rect pixels = PixelRect();
    const float aspect = pixels.width / pixels.height;
    // Undoes the mapping of WorldToScreenPoint, so a change to one must be made in the other:
    // three quarters of the width gives 0.5 again.
    const float nx = (screenPoint.x - pixels.x) / pixels.width * 2.0f - 1.0f;
    const float ny = (screenPoint.y - pixels.y) / pixels.height * 2.0f - 1.0f;
    const float depth = screenPoint.z;
    Vector3 local;
    if (orthographic) {
        local = Vector3(nx * orthographicSize * aspect, ny * orthographicSize, depth);
    } else {
        const float tanHalf = std::tan(fieldOfView * math::Deg2Rad * 0.5f);
        // The offset from the axis grows with depth, and at depth 0 every screen point falls on
        // the camera's own position.
        local = Vector3(nx * depth * tanHalf * aspect, ny * depth * tanHalf, depth);
    }
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const Vector3 origin = ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, nearClip));
    // Orthographic rays are all parallel to the camera's forward, and only their origins differ.
    if (orthographic) return Ray{origin, GetTransform().Forward()};
    // In perspective a second point one unit deeper under the same pixel gives the direction; the
    // depth step does not matter, as the difference is normalized.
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
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask);
}

} // namespace eng
