#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "render/GizmoSource.h"

namespace Kestrum::_CameraSystem {

/// Keeps the camera's desired position within a sphere around a target object. It takes part through the camera
/// controller's position handlers from its first frame to its destruction.
class CamLimitDistanceFromTarget : public eng::Behaviour, public eng::GizmoSource {
public:
    /// When false the handler returns its input unchanged.
    bool isActive = true;
    /// The centre of the allowed sphere.
    eng::Ref<eng::Transform> targetObject;
    /// The sphere's radius in world units.
    float maxRadius = 0.0f;

    /// Subscribes the handler to the controller's position handlers (when a controller is registered).
    void OnStart() override;
    /// Unsubscribes it while the controller is still there.
    void OnDestroy() override;

    /// The distance from the target measured by the last call made while active.
    float Distance() const { return _distance; }

    /// The allowed sphere, in cyan.
    void DrawGizmos() override;

    static void Reflect(eng::TypeBuilder<CamLimitDistanceFromTarget>& type);

private:
    eng::Vector3 GetLimitedDistance(eng::Vector3 desiredPosition);

    /// How far beyond the radius a position may lie before it is pulled in.
    static constexpr float DistanceThreshold = 0.001f;
    float _distance = 0.0f;
    bool _reportedNoTarget = false;
};

} // namespace Kestrum::_CameraSystem
