#pragma once

#include "core/Behaviour.h"

namespace Kestrum::_Core::Utilities {

/// Hides the object's renderer at the first frame.
class DisableRendererAtStart : public eng::Behaviour {
public:
    void OnStart() override;
};

} // namespace Kestrum::_Core::Utilities
