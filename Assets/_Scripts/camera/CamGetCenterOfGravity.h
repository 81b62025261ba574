#pragma once

#include <vector>

#include "camera/IPositionProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/Record.h"
#include "data/TypeRegistry.h"
#include "render/GizmoSource.h"

namespace Kestrum::_CameraSystem {

/// Aims the camera at the mass-weighted centre of several targets.
class CamGetCenterOfGravity : public eng::Behaviour, public Interfaces::IPositionProvider, public eng::GizmoSource {
public:
    /// One weighted target.
    struct Target {
        /// The target's transform.
        eng::Ref<eng::Transform> targetTransform;
        /// Its weight in the centre.
        float mass = 0.0f;

        Target() = default;
        /// A target with its weight.
        Target(eng::Ref<eng::Transform> targetTransform_, float mass_)
            : targetTransform(std::move(targetTransform_)), mass(mass_) {}

        static void ReflectRecord(eng::RecordBuilder<Target>& record);
    };

    /// The weighted targets.
    std::vector<Target> targets;

    /// Sum of position × mass over the sum of masses; this object's own position (with one warning) when there
    /// is no target or the masses add up to 0.
    eng::Vector3 GetTargetPosition() override;

    /// A black wire sphere of radius 0.5 at the target position, when every entry has a transform.
    void DrawGizmos() override;

    static void Reflect(eng::TypeBuilder<CamGetCenterOfGravity>& type);

private:
    bool _reportedNoMass = false;
};

} // namespace Kestrum::_CameraSystem
