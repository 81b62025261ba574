#pragma once

#include "core/Behaviour.h"
#include "data/TypeRegistry.h"
#include "math/Vector3.h"
#include "render/GizmoSource.h"

namespace Kestrum::_Core::Utilities {

/// Bobs the object up and down on a sine wave around its local position at the first frame, advanced by the
/// fixed physics step.
class SinusMovement : public eng::Behaviour, public eng::GizmoSource {
public:
    bool isActive = true;

    void OnStart() override { _origin = GetTransform().LocalPosition(); }
    void OnFixedUpdate() override;
    /// Draws the two ends of the swing (cyan wire spheres) on the debug-line overlay.
    void DrawGizmos() override;

    static void Reflect(eng::TypeBuilder<SinusMovement>& type) {
        type.Field("isActive", &SinusMovement::isActive)
            .Field("totalTime", &SinusMovement::totalTime)
            .Field("length", &SinusMovement::length);
    }

private:
    /// Seconds per cycle; greater than 0.
    float totalTime = 0.0f;
    /// Full height of the swing.
    float length = 0.0f;
    float _fTime = 0.0f;
    eng::Vector3 _origin;
};

} // namespace Kestrum::_Core::Utilities
