#pragma once

#include "animation/AnimationCurve.h"
#include "camera/IPositionProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "render/GizmoSource.h"

namespace Kestrum::_CameraSystem {

/// Aims the camera at a point on the way from a first target toward a second, at most a set distance from the
/// first, with a curve shaping how that distance grows.
class CamGetPositionInBetweenTwo : public eng::Behaviour,
                                   public Interfaces::IPositionProvider,
                                   public eng::GizmoSource {
public:
    /// Stored and exposed for scripts; the position does not depend on it.
    bool isActive = true;
    /// The target the point starts from.
    eng::Ref<eng::Transform> firstTarget;
    /// The target the point moves toward.
    eng::Ref<eng::Transform> secondTarget;
    /// The farthest the point gets from the first target, in world units.
    float maxDistanceFromFirstTarget = 1.0f;
    /// The share of the way between the targets the point aims for before the limit.
    float middlePointLerpValue = 0.5f;
    /// Shapes the distance: evaluated at the limited distance over the limit, it scales that distance.
    eng::AnimationCurve distanceCurve;

    /// Reads isActive.
    bool IsActive() const { return isActive; }
    /// Writes isActive.
    void SetIsActive(bool active) { isActive = active; }

    /// The point on the segment from the first target toward the second (this object's own position, with one
    /// warning, while a target is missing).
    eng::Vector3 GetTargetPosition() override;
    /// Swaps the two targets.
    void ReverseTargets();
    /// Sets both targets.
    void SetNewTargets(eng::Ref<eng::Transform> first, eng::Ref<eng::Transform> second);

    /// A black wire sphere of radius 0.5 at the target position, when both targets are set.
    void DrawGizmos() override;

    static void Reflect(eng::TypeBuilder<CamGetPositionInBetweenTwo>& type);

private:
    bool _reportedNoTargets = false;
};

} // namespace Kestrum::_CameraSystem
