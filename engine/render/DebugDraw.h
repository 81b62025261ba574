#pragma once

#include <vector>

#include "math/Color.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace eng {

/// One world-space line segment of the debug overlay.
struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

/// The debug-line overlay: world-space lines, circles, spheres, arrows and boxes, drawn over the scene by the
/// windowed backend. It starts off. While off, every submission returns at once: no allocation, no gizmo walk,
/// nothing for a backend to draw. Lines submitted during a frame are drawn in that frame's Render phase and then
/// dropped.
class DebugDraw {
public:
    /// Whether the overlay is on.
    static bool Enabled() { return _enabled; }
    /// Switches the overlay on or off; switching off drops the lines not yet drawn.
    static void SetEnabled(bool enabled);
    /// Switches the overlay to the other state.
    static void Toggle() { SetEnabled(!_enabled); }

    /// A segment from `from` to `to`.
    static void Line(const Vector3& from, const Vector3& to, const Color& color = Color::White());
    /// A circle of `radius` around `center` in the plane with the given normal.
    static void Circle(const Vector3& center, const Vector3& normal, float radius, const Color& color = Color::White());
    /// Part of such a circle: from the direction `from` (laid into the plane) turning `degrees` about the normal.
    static void Arc(const Vector3& center, const Vector3& normal, const Vector3& from, float degrees, float radius,
                    const Color& color = Color::White());
    /// A sphere outline: three circles about the world axes.
    static void WireSphere(const Vector3& center, float radius, const Color& color = Color::White());
    /// A segment with an arrow head at `to`.
    static void Arrow(const Vector3& from, const Vector3& to, const Color& color = Color::White());
    /// The twelve edges of an axis-aligned box of `size` around `center`.
    static void WireCube(const Vector3& center, const Vector3& size, const Color& color = Color::White());
    /// The same box turned by `rotation` about its centre.
    static void WireCube(const Vector3& center, const Vector3& size, const Quaternion& rotation,
                         const Color& color = Color::White());

    /// The lines submitted since the last Render phase.
    static const std::vector<DebugLine>& Pending() { return _lines; }
    /// Drops the pending lines (the capacity stays for the next frame).
    static void Clear() { _lines.clear(); }

    /// Asks every gizmo source of the loaded scenes for its lines; the render module runs it before each frame is
    /// collected while the overlay is on.
    static void CollectGizmos();
    /// Hooks the overlay into the render module's frame: gizmos before the frame is collected, lines dropped after
    /// it is drawn (idempotent; the render module calls it).
    static void Install();
    /// Back to off with no lines (engine reset).
    static void Reset();

private:
    static inline bool _enabled = false;
    static inline std::vector<DebugLine> _lines;
};

} // namespace eng
