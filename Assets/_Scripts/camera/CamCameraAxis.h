#pragma once

#include "camera/CameraAxisLimits.h"
#include "core/Behaviour.h"
#include "data/TypeRegistry.h"
#include "render/GizmoSource.h"

namespace Kestrum::_CameraSystem {

/// Keeps the camera's desired position within per-axis world bounds. It takes part through the camera controller's
/// position handlers from its first frame to its destruction.
class CamCameraAxis : public eng::Behaviour, public CameraAxisLimits, public eng::GizmoSource {
public:
    /// Subscribes the handler to the controller's position handlers (when a controller is registered).
    void OnStart() override;
    /// Unsubscribes it while the controller is still there.
    void OnDestroy() override;

    /// The bounds as a yellow box around the camera.
    void DrawGizmos() override;

    static void Reflect(eng::TypeBuilder<CamCameraAxis>& type);

private:
    eng::Vector3 GetClampedPosition(eng::Vector3 desiredPosition);
};

} // namespace Kestrum::_CameraSystem
