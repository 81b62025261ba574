#pragma once

#include "core/Behaviour.h"

namespace Kestrum::_Core::Utilities {

/// Puts the object's rigid body to sleep at the first frame.
class SleepRigidbodyOnStart : public eng::Behaviour {
public:
    void OnStart() override;
};

} // namespace Kestrum::_Core::Utilities
