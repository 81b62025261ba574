#pragma once

#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_Core::Utilities {

/// Spins the object about world Z by a fixed number of degrees per physics step.
class RotationEffect : public eng::Behaviour {
public:
    void OnFixedUpdate() override;

    /// The current angle in degrees.
    float Rotation() const { return _rotation; }

    static void Reflect(eng::TypeBuilder<RotationEffect>& type) {
        type.Field("rotationSpeed", &RotationEffect::rotationSpeed);
    }

private:
    float rotationSpeed = 0.0f;
    float _rotation = 0.0f;
};

} // namespace Kestrum::_Core::Utilities
