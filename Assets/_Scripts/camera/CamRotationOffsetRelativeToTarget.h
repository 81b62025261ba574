#pragma once

#include "camera/IPositionProvider.h"
#include "camera/IRotationOffsetProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Keeps the turn toward the target position that the scene set up at the first frame: the look rotation from
/// this object to what the object's position provider gave then.
class CamRotationOffsetRelativeToTarget : public eng::Behaviour, public Interfaces::IRotationOffsetProvider {
public:
    /// Takes the object's position provider and captures the look rotation (world up) toward its target.
    void OnStart() override;

    /// The captured rotation.
    eng::Quaternion GetRotationOffset() override { return _offset; }

    static void Reflect(eng::TypeBuilder<CamRotationOffsetRelativeToTarget>& type);

private:
    eng::Ref<Interfaces::IPositionProvider> _positionProvider;
    eng::Quaternion _offset;
    bool _reportedNoProvider = false;
};

} // namespace Kestrum::_CameraSystem
