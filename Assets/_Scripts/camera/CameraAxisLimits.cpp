/*
 * Clamps a position to optional per-axis world bounds and draws the same bounds as a wire box for
 * debugging. Neither method changes the struct, so they can be called in any order.
 */
#include "camera/CameraAxisLimits.h"

#include <algorithm>

#include "render/DebugDraw.h"

namespace Kestrum::_CameraSystem {

namespace {
float ClampAxis(float value, bool setMin, float min, bool setMax, float max) {
    // With min 5 and max 2 both set, a value of 3 is raised to 5 and then cut to 2.
    if (setMin) value = std::max(value, min);
    if (setMax) value = std::min(value, max);
    return value;
}
} // namespace

eng::Vector3 CameraAxisLimits::Clamp(eng::Vector3 position) const {
    if (!isActive) return position;
    return {ClampAxis(position.x, setMinX, minX, setMaxX, maxX), ClampAxis(position.y, setMinY, minY, setMaxY, maxY),
            ClampAxis(position.z, setMinZ, minZ, setMaxZ, maxZ)};
}

void CameraAxisLimits::Draw(eng::Vector3 around, float reach) const {
    if (!eng::DebugDraw::Enabled()) return;
    // An unset side moves with `around`: with only minX = 2 set, around.x = 5 and reach 10, the
    // box spans 2 to 15 on x.
    eng::Vector3 lo(setMinX ? minX : around.x - reach, setMinY ? minY : around.y - reach,
                    setMinZ ? minZ : around.z - reach);
    eng::Vector3 hi(setMaxX ? maxX : around.x + reach, setMaxY ? maxY : around.y + reach,
                    setMaxZ ? maxZ : around.z + reach);
    eng::DebugDraw::WireCube((lo + hi) * 0.5f, hi - lo, isActive ? eng::Color::Yellow() : eng::Color(0.5f, 0.5f, 0));
}

} // namespace Kestrum::_CameraSystem
