/*
 * Averages the world positions of the targets that still exist, all with equal weight, and draws
 * the same point as a gizmo. When none is left, the camera aims at this object instead.
 */
#include "camera/CamGetCenterOfPositions.h"

#include "camera/CameraWarnings.h"
#include "render/DebugDraw.h"

namespace Kestrum::_CameraSystem {

eng::Vector3 CamGetCenterOfPositions::GetTargetPosition() {
    eng::Vector3 sum = eng::Vector3::Zero();
    int count = 0;
    // A target destroyed while listed drops out of the average rather than stopping the camera.
    for (const auto& target : targets) {
        if (eng::Transform* t = target.Get()) {
            sum += t->Position();
            ++count;
        }
    }
    // The test is on the live count, not the list's size, since a list of destroyed targets would
    // otherwise divide by zero.
    if (count == 0) {
        CameraWarnings::Once(_reportedNoTargets, *this, "CamGetCenterOfPositions",
                             "has no target; the camera aims at the provider's own position");
        return GetTransform().Position();
    }
    return sum / static_cast<float>(count);
}

void CamGetCenterOfPositions::DrawGizmos() {
    if (targets.empty()) return;
    // With entries listed but none alive, the sphere marks this object's own position.
    eng::DebugDraw::WireSphere(GetTargetPosition(), 0.5f, eng::Color::Black());
}

void CamGetCenterOfPositions::Reflect(eng::TypeBuilder<CamGetCenterOfPositions>& type) {
    type.Field("targets", &CamGetCenterOfPositions::targets);
}

} // namespace Kestrum::_CameraSystem
