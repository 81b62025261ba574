#pragma once

#include "core/Behaviour.h"
#include "data/TypeRegistry.h"
#include "math/Vector3.h"

namespace Kestrum::_Core::Utilities {

/// Turns the object by a fixed number of degrees per axis every physics step (not scaled by time).
class RotateContinuously : public eng::Behaviour {
public:
    static constexpr int X = 0;
    static constexpr int Y = 1;
    static constexpr int Z = 2;

    /// Degrees per physics step for each axis.
    eng::Vector3 rotationSpeed;
    /// Per-axis factors, usually 0 or 1.
    eng::Vector3 rotationAxes;

    void OnFixedUpdate() override;

    static void Reflect(eng::TypeBuilder<RotateContinuously>& type) {
        type.Field("rotationSpeed", &RotateContinuously::rotationSpeed)
            .Field("rotationAxes", &RotateContinuously::rotationAxes);
    }
};

} // namespace Kestrum::_Core::Utilities
