#pragma once

#include <vector>

#include "camera/IPositionProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "render/GizmoSource.h"

namespace Kestrum::_CameraSystem {

/// Aims the camera at the plain average of several targets' positions.
class CamGetCenterOfPositions : public eng::Behaviour, public Interfaces::IPositionProvider, public eng::GizmoSource {
public:
    /// The targets averaged.
    std::vector<eng::Ref<eng::Transform>> targets;

    /// The average of the targets' world positions; this object's own position (with one warning) when there is
    /// no target to average.
    eng::Vector3 GetTargetPosition() override;

    /// A black wire sphere of radius 0.5 at the target position.
    void DrawGizmos() override;

    static void Reflect(eng::TypeBuilder<CamGetCenterOfPositions>& type);

private:
    bool _reportedNoTargets = false;
};

} // namespace Kestrum::_CameraSystem
