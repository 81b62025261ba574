#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "math/Vector3.h"

namespace eng {
class Rigidbody;
}

namespace Kestrum::_Core::Utilities {

/// Gives the object's rigid body a velocity when it is created.
class SetStartingSpeed : public eng::Behaviour {
public:
    void OnCreate() override;

    static void Reflect(eng::TypeBuilder<SetStartingSpeed>& type) {
        type.Field("velocity", &SetStartingSpeed::velocity).Field("teleport", &SetStartingSpeed::teleport);
    }

private:
    /// Moves the body by the teleport offset from where the object is now (for editor tooling).
    void Teleport();

    eng::Vector3 velocity;
    eng::Vector3 teleport;
    eng::Ref<eng::Rigidbody> _rb;
};

} // namespace Kestrum::_Core::Utilities
