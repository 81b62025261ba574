/*
 * Breaks circles, arcs, arrows and boxes into straight segments and appends them to one static
 * list, which a backend can read through Pending. Circle and WireSphere go through Arc; Arrow and
 * WireCube push their segments themselves. Install ties this to the frame: a pre-render handler
 * walks the scenes so that gizmo sources add their lines, and a Render-phase handler empties the
 * list. The enabled flag gates both the shapes and the walk.
 */
#include "render/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "core/Behaviour.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "math/Quaternion.h"
#include "render/GizmoSource.h"
#include "render/Renderer.h"

namespace eng {

namespace {

// Enough segments that a circle a few units across still reads as round at phone resolutions.
constexpr int CircleSegments = 32;
// Reserved when the overlay comes on, so a typical frame of gizmos does not grow the list.
constexpr size_t InitialCapacity = 1024;

// Any unit vector perpendicular to `normal` (which must not be zero).
Vector3 Perpendicular(const Vector3& normal) {
    // Crossing with an axis nearly parallel to the normal gives a vector too short to normalize
    // well, so a normal close to vertical switches axis: (0, 1, 0) takes Right, (1, 0, 0) takes
    // Up.
    Vector3 axis = std::fabs(normal.y) < 0.99f ? Vector3::Up() : Vector3::Right();
    return Vector3::Cross(normal, axis).Normalized();
}

// Visits the object's own components first, then its children; an inactive object ends the walk
// for its whole subtree.
void CollectFrom(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        auto* source = dynamic_cast<GizmoSource*>(component.get());
        if (!source) continue;
        // A source that is not a Behaviour has no enabled flag to consult, so an active object is
        // enough for it.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && !behaviour->Enabled()) continue;
        source->DrawGizmos();
    }
    for (Transform* child : object.GetTransform().Children())
        CollectFrom(child->GetSceneObject());
}

void CollectFrom(Scene& scene) {
    // A gizmo hook may create or destroy objects; walk a copy of the roots.
    std::vector<Transform*> roots = scene.Roots();
    for (Transform* root : roots)
        CollectFrom(root->GetSceneObject());
}

} // namespace

void DebugDraw::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (enabled)
        _lines.reserve(InitialCapacity);
    else
        _lines.clear();
}

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color) {
    if (!_enabled) return;
    _lines.push_back({from, to, color});
}

void DebugDraw::Circle(const Vector3& center, const Vector3& normal, float radius, const Color& color) {
    if (!_enabled) return;
    Vector3 n = normal.Normalized();
    if (n == Vector3::Zero()) return;
    Arc(center, n, Perpendicular(n), 360.0f, radius, color);
}

void DebugDraw::Arc(const Vector3& center, const Vector3& normal, const Vector3& from, float degrees, float radius,
                    const Color& color) {
    if (!_enabled) return;
    Vector3 n = normal.Normalized();
    Vector3 start = Vector3::ProjectOnPlane(from, n).Normalized();
    // A `from` parallel to the normal projects to zero and leaves no start direction, so nothing
    // is drawn.
    if (n == Vector3::Zero() || start == Vector3::Zero()) return;
    // The sign affects the turning direction, not the count: 90 and -90 degrees both give 8
    // segments, 1 degree rounds up to 1, and 0 is raised to 1.
    int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(degrees) / 360.0f * CircleSegments)));
    Vector3 previous = center + start * radius;
    for (int i = 1; i <= segments; ++i) {
        // Each angle is measured from the start instead of added to the last one, so rounding does
        // not build up along the arc.
        Quaternion turn = Quaternion::AngleAxis(degrees * static_cast<float>(i) / static_cast<float>(segments), n);
        Vector3 next = center + (turn * start) * radius;
        _lines.push_back({previous, next, color});
        previous = next;
    }
}

void DebugDraw::WireSphere(const Vector3& center, float radius, const Color& color) {
    if (!_enabled) return;
    Arc(center, Vector3::Up(), Vector3::Right(), 360.0f, radius, color);
    Arc(center, Vector3::Right(), Vector3::Forward(), 360.0f, radius, color);
    Arc(center, Vector3::Forward(), Vector3::Up(), 360.0f, radius, color);
}

void DebugDraw::Arrow(const Vector3& from, const Vector3& to, const Color& color) {
    if (!_enabled) return;
    _lines.push_back({from, to, color});
    Vector3 shaft = to - from;
    float length = shaft.Magnitude();
    if (length <= 0.00001f) return;
    Vector3 direction = shaft / length;
    Vector3 side = Perpendicular(direction);
    Vector3 other = Vector3::Cross(direction, side);
    // An arrow 10 long gets a head 2 long, whose four barbs end 1 away from the shaft.
    float head = length * 0.2f;
    Vector3 back = to - direction * head;
    for (Vector3 spread : {side, -side, other, -other})
        _lines.push_back({to, back + spread * (head * 0.5f), color});
}

void DebugDraw::WireCube(const Vector3& center, const Vector3& size, const Color& color) {
    WireCube(center, size, Quaternion::Identity(), color);
}

void DebugDraw::WireCube(const Vector3& center, const Vector3& size, const Quaternion& rotation, const Color& color) {
    if (!_enabled) return;
    Vector3 h = size * 0.5f;
    auto corner = [&](int i) {
        // Bits 0, 1 and 2 of the index pick the positive side on x, y and z: corner 5 is (+x, -y,
        // +z).
        return center + rotation * Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    // Each edge joins two corners that differ in one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) _lines.push_back({corner(i), corner(i | bit), color});
}

void DebugDraw::CollectGizmos() {
    if (!_enabled) return;
    CollectFrom(SceneManager::ActiveScene());
    CollectFrom(SceneManager::PersistentScene());
}

void DebugDraw::Install() {
    static bool installed = false;
    // A second registration would submit each gizmo twice per frame.
    if (installed) return;
    installed = true;
    Renderer::AddPreRenderHandler([] { CollectGizmos(); });
    // Registered after the renderer's own Render handler, so the lines are dropped once they have been drawn.
    FrameLoop::AddPhaseHandler(FramePhase::Render, [](float) { Clear(); });
}

void DebugDraw::Reset() {
    _enabled = false;
    _lines.clear();
}

} // namespace eng
