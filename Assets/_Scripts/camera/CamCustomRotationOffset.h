#pragma once

#include "camera/IRotationOffsetProvider.h"
#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_CameraSystem {

/// Turns the camera within its target rotation by fixed Euler angles.
class CamCustomRotationOffset : public eng::Behaviour, public Interfaces::IRotationOffsetProvider {
public:
    /// The rotation for the Euler angles set in the scene (degrees; about z, then x, then y).
    eng::Quaternion GetRotationOffset() override { return eng::Quaternion::Euler(offset); }

    static void Reflect(eng::TypeBuilder<CamCustomRotationOffset>& type);

private:
    eng::Vector3 offset;
};

} // namespace Kestrum::_CameraSystem
