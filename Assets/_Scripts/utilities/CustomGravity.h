#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"

namespace eng {
class Rigidbody;
}

namespace Kestrum::_Core::Utilities {

/// Replaces a body's own gravity with the world gravity times a scale: the global one of the physics manager,
/// or its own.
class CustomGravity : public eng::Behaviour {
public:
    bool isGravityOn = true;

    void OnStart() override;
    void OnFixedUpdate() override;

    /// Sets the scale in force.
    void SetScale(float scale) { _currentGravityScale = scale; }
    /// Takes the scale in force again from the global or the own scale, as at the first frame.
    void SetScale();

    static void Reflect(eng::TypeBuilder<CustomGravity>& type);

private:
    /// Copies the global scale into the own one (for editor tooling).
    void SetScaleOnChange();

    bool useGlobalScale = true;
    float gravityScale = 0.0f;
    float _currentGravityScale = 0.0f;
    eng::Ref<eng::Rigidbody> _rb;
};

} // namespace Kestrum::_Core::Utilities
