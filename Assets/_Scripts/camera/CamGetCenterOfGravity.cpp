/*
 * Weighs each target's world position by its mass and aims at the balance point, read afresh at
 * every call. Both loops in GetTargetPosition must skip the same entries, or the sum and the
 * divisor would no longer match.
 */
#include "camera/CamGetCenterOfGravity.h"

#include "camera/CameraWarnings.h"
#include "render/DebugDraw.h"

namespace Kestrum::_CameraSystem {

void CamGetCenterOfGravity::Target::ReflectRecord(eng::RecordBuilder<Target>& record) {
    record.Field("targetTransform", &Target::targetTransform).Field("mass", &Target::mass);
}

eng::Vector3 CamGetCenterOfGravity::GetTargetPosition() {
    // An entry without a transform has no place to weigh, so it counts toward neither sum.
    float totalMass = 0.0f;
    for (const Target& target : targets)
        if (target.targetTransform) totalMass += target.mass;
    // The total can be 0 even with targets listed, when their masses are 0 or cancel out; dividing
    // by it would give no usable position.
    if (targets.empty() || totalMass == 0.0f) {
        CameraWarnings::Once(_reportedNoMass, *this, "CamGetCenterOfGravity",
                             "has no target or a total mass of 0; the camera aims at the provider's own position");
        return GetTransform().Position();
    }
    eng::Vector3 sum = eng::Vector3::Zero();
    for (const Target& target : targets)
        if (eng::Transform* t = target.targetTransform.Get()) sum += t->Position() * target.mass;
    // Mass 1 at x = 0 and mass 3 at x = 4 give 12 / 4, so x = 3.
    return sum / totalMass;
}

void CamGetCenterOfGravity::DrawGizmos() {
    if (targets.empty()) return;
    // One entry without a transform hides the sphere, although GetTargetPosition would just skip
    // that entry.
    for (const Target& target : targets)
        if (!target.targetTransform) return;
    eng::DebugDraw::WireSphere(GetTargetPosition(), 0.5f, eng::Color::Black());
}

void CamGetCenterOfGravity::Reflect(eng::TypeBuilder<CamGetCenterOfGravity>& type) {
    type.Field("targets", &CamGetCenterOfGravity::targets);
}

} // namespace Kestrum::_CameraSystem
