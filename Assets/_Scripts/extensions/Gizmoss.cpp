#include "extensions/Gizmoss.h"

#include <cmath>

#include "math/MathF.h"
#include "render/DebugDraw.h"

namespace Vanto::Extensions {

using eng::DebugDraw;
using eng::Quaternion;
using eng::Vector3;

// Each operation returns before any arithmetic while the overlay is off, so the running game pays nothing.

void Gizmoss::DrawWireCircle(Vector3 pos, Quaternion rot, float radius, int detail) {
    DrawWireCirclePart(pos, rot, radius, 0.0f, 360.0f, detail);
}

void Gizmoss::DrawWireCirclePart(Vector3 pos, Quaternion rot, float radius, float startAngle, float totalAngle,
                                 int detail) {
    if (!DebugDraw::Enabled() || detail < 1) return;
    // The circle lies in the x–z plane turned by `rot`; angles run from its x axis towards its z axis.
    auto point = [&](float degrees) {
        const float a = degrees * eng::math::Deg2Rad;
        return pos + rot * Vector3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
    };
    Vector3 previous = point(startAngle);
    for (int i = 1; i <= detail; ++i) {
        const Vector3 next = point(startAngle + totalAngle * static_cast<float>(i) / static_cast<float>(detail));
        DebugDraw::Line(previous, next);
        previous = next;
    }
}

void Gizmoss::DrawArrowGizmo(Vector3 pos, Quaternion lookRotation, eng::Vector2 size) {
    if (!DebugDraw::Enabled()) return;
    const Vector3 forward = lookRotation * Vector3::Forward();
    DebugDraw::Arrow(pos - forward * (size.y / 2.0f), pos + forward * (size.y / 2.0f));
    const Vector3 side = lookRotation * Vector3::Right() * (size.x / 2.0f);
    DebugDraw::Line(pos - side, pos + side);
}

void Gizmoss::DrawWireCube(Vector3 center, Vector3 size, Quaternion rotation) {
    if (!DebugDraw::Enabled()) return;
    DebugDraw::WireCube(center, size, rotation);
}

} // namespace Vanto::Extensions
