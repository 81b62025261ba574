#pragma once

#include "core/Transform.h"

namespace Kestrum::_Core::Helpers {

/// Parent checks and uniform scales.
class TransformUtils {
public:
    /// Whether the transform has a parent that is still alive.
    static bool HasParent(const eng::Transform& transform);
    /// Logs "<name> does not have parent!" at error level when the transform has no parent.
    static void AssertHasParent(const eng::Transform& transform);
    /// Sets the local scale to (scale, scale, scale).
    static void ChangeScale(eng::Transform& scaleTransform, float scale);
};

} // namespace Kestrum::_Core::Helpers
