/*
 * Places the aim point on the line from the first target toward the second. The distance from the
 * first is a share of the gap, capped by a limit and then scaled by a curve. The order of the
 * targets matters, because share and limit both count from the first.
 */
#include "camera/CamGetPositionInBetweenTwo.h"

#include <algorithm>
#include <utility>

#include "camera/CameraWarnings.h"
#include "render/DebugDraw.h"

namespace Kestrum::_CameraSystem {

eng::Vector3 CamGetPositionInBetweenTwo::GetTargetPosition() {
    eng::Transform* first = firstTarget.Get();
    eng::Transform* second = secondTarget.Get();
    if (!first || !second) {
        CameraWarnings::Once(_reportedNoTargets, *this, "CamGetPositionInBetweenTwo",
                             "needs both targets; the camera aims at the provider's own position");
        return GetTransform().Position();
    }
    eng::Vector3 p1 = first->Position();
    eng::Vector3 p2 = second->Position();
    // With targets 10 apart and a share of 0.5, e starts at 5; a limit of 2 cuts it to 2 and the
    // curve is read at 1, while a limit of 8 leaves 5 and reads it at 0.625.
    float e = eng::Vector3::Distance(p1, p2) * middlePointLerpValue;
    e = std::min(e, maxDistanceFromFirstTarget);
    // A limit of 0 or less (the editor keeps it at 0.01 or more) would divide by zero; the distance is 0 then.
    float share = maxDistanceFromFirstTarget > 0.0f ? e / maxDistanceFromFirstTarget : 0.0f;
    float f = distanceCurve.Evaluate(share);
    return p1 + (p2 - p1).Normalized() * (e * f);
}

void CamGetPositionInBetweenTwo::ReverseTargets() {
    // The point now starts from the other end: with targets at x = 0 and 10 and a distance of 2,
    // it goes from x = 2 to x = 8.
    std::swap(firstTarget, secondTarget);
}

void CamGetPositionInBetweenTwo::SetNewTargets(eng::Ref<eng::Transform> first, eng::Ref<eng::Transform> second) {
    firstTarget = std::move(first);
    secondTarget = std::move(second);
}

void CamGetPositionInBetweenTwo::DrawGizmos() {
    // Leaving early keeps the gizmo from setting off the missing-target warning in
    // GetTargetPosition.
    if (!firstTarget || !secondTarget) return;
    eng::DebugDraw::WireSphere(GetTargetPosition(), 0.5f, eng::Color::Black());
}

void CamGetPositionInBetweenTwo::Reflect(eng::TypeBuilder<CamGetPositionInBetweenTwo>& type) {
    type.Field("isActive", &CamGetPositionInBetweenTwo::isActive)
        .Field("firstTarget", &CamGetPositionInBetweenTwo::firstTarget)
        .Field("secondTarget", &CamGetPositionInBetweenTwo::secondTarget)
        .Field("maxDistanceFromFirstTarget", &CamGetPositionInBetweenTwo::maxDistanceFromFirstTarget)
        .Field("middlePointLerpValue", &CamGetPositionInBetweenTwo::middlePointLerpValue)
        .Field("distanceCurve", &CamGetPositionInBetweenTwo::distanceCurve);
}

} // namespace Kestrum::_CameraSystem
