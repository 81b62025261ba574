#pragma once

#include "math/Quaternion.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace Vanto::Extensions {

/// Development drawings for gizmo hooks: wire circles, arcs, arrows and rotated wire cubes, through the engine's
/// debug-line overlay; while the overlay is off (as it is for players) they draw and cost nothing.
class Gizmoss {
public:
    /// A circle of `radius` around `pos` in the plane that `rot` turns the x–z plane into, in `detail` segments.
    static void DrawWireCircle(eng::Vector3 pos, eng::Quaternion rot, float radius, int detail);
    /// An arc of that circle from `startAngle` over `totalAngle` (degrees).
    static void DrawWireCirclePart(eng::Vector3 pos, eng::Quaternion rot, float radius, float startAngle,
                                   float totalAngle, int detail);
    /// An arrow at `pos` pointing along `lookRotation`'s forward, `size` wide and long.
    static void DrawArrowGizmo(eng::Vector3 pos, eng::Quaternion lookRotation, eng::Vector2 size);
    /// A wire box of `size` around `center`, turned by `rotation`.
    static void DrawWireCube(eng::Vector3 center, eng::Vector3 size, eng::Quaternion rotation);
};

} // namespace Vanto::Extensions
