#pragma once

#include <vector>

#include "camera/IPositionProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Aims the camera at one target of a list; buttons and scripts step through the list.
class CamGetPosition : public eng::Behaviour, public Interfaces::IPositionProvider {
public:
    /// The target aimed at.
    eng::Ref<eng::Transform> currentTarget;
    /// The targets to step through; from creation on, the current target comes first.
    std::vector<eng::Ref<eng::Transform>> otherTargets;

    /// Puts the current target at the head of the list.
    void OnCreate() override;

    /// The current target's world position (this object's own while it has none).
    eng::Vector3 GetTargetPosition() override;

    /// Aims at the next target of the list, wrapping around.
    void NextTarget();
    /// Aims at the previous target of the list, wrapping around.
    void PreviousTarget();

    static void Reflect(eng::TypeBuilder<CamGetPosition>& type);

private:
    void AimAt(int targetNo);

    bool forceTeleportOnTargetChange = false;
    int _targetNo = 0;
    bool _reportedNoTarget = false;
};

} // namespace Kestrum::_CameraSystem
