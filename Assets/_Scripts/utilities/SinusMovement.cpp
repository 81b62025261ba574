#include "utilities/SinusMovement.h"

#include <cmath>

#include "core/Time.h"
#include "core/Transform.h"
#include "math/MathF.h"
#include "render/DebugDraw.h"

namespace Kestrum::_Core::Utilities {

void SinusMovement::OnFixedUpdate() {
    if (!isActive || !(totalTime > 0.0f)) return;
    const float t = std::fmin(_fTime + eng::Time::FixedDeltaTime(), totalTime);
    // The cycle starts again after the step that reaches its end.
    _fTime = t == totalTime ? 0.0f : t;
    const float angle = 360.0f * eng::math::Clamp01(t / totalTime) * eng::math::Deg2Rad;
    const float k = eng::math::Clamp01((std::sin(angle) + 1.0f) / 2.0f);
    GetTransform().SetLocalPosition({_origin.x, (_origin.y - length / 2.0f) + length * k, _origin.z});
}

void SinusMovement::DrawGizmos() {
    // The running game has no selection, so the overlay shows every bobbing object's swing.
    const eng::Vector3 p = GetTransform().Position();
    const eng::Color cyan(0.0f, 1.0f, 1.0f, 1.0f);
    eng::DebugDraw::WireSphere({p.x, p.y - length / 2.0f, 0.0f}, 0.1f, cyan);
    eng::DebugDraw::WireSphere({p.x, p.y + length / 2.0f, 0.0f}, 0.1f, cyan);
}

} // namespace Kestrum::_Core::Utilities
