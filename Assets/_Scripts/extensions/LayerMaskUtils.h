#pragma once

#include "math/LayerMask.h"

namespace Kestrum::_Core::Helpers {

/// Layer mask tests.
class LayerMaskUtils {
public:
    /// Whether the mask holds `layer`; only its low five bits count (layer 34 tests bit 2).
    static bool Contains(eng::LayerMask layerMask, int layer) {
        return (static_cast<unsigned>(layerMask.value) >> (static_cast<unsigned>(layer) & 31u)) & 1u;
    }
};

} // namespace Kestrum::_Core::Helpers
