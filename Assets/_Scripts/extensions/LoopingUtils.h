#pragma once

#include <span>
#include <vector>

#include "core/Transform.h"
#include "math/BoundsInt.h"
#include "math/Vector3Int.h"

namespace Kestrum::_Core::Helpers {

/// Integer scaling along x, hierarchy walks by generation, and shifting transforms along x.
class LoopingUtils {
public:
    /// (⌊v.x · scale⌋, v.y, v.z).
    static eng::Vector3Int ScaleX(eng::Vector3Int vectorInt, float scale);
    /// The bounds with position and size each passed through the vector form.
    static eng::BoundsInt ScaleX(eng::BoundsInt boundsInt, float scale);
    /// Every descendant exactly `level` generations below `transform`, depth first in child order (the transform
    /// itself for 0; nothing for a negative level).
    static std::vector<eng::Transform*> GetChildrenAtLevel(eng::Transform& transform, int level);
    /// Adds `distance` to the x of the world position.
    static void MoveX(eng::Transform& transform, float distance);
    /// MoveX on each transform, in order.
    static void MoveAllX(std::span<eng::Transform* const> transforms, float distance);
};

} // namespace Kestrum::_Core::Helpers
