/*
 * Scales integer vectors and bounds along x, gathers descendants of one generation through a
 * recursive helper, and shifts transforms in world space.
 */
#include "extensions/LoopingUtils.h"

#include <cmath>

namespace Kestrum::_Core::Helpers {

eng::Vector3Int LoopingUtils::ScaleX(eng::Vector3Int vectorInt, float scale) {
    // Floor rounds towards negative infinity where a bare cast would round towards zero: −3 scaled
    // by 0.5 gives −2, not −1.
    return {static_cast<int>(std::floor(static_cast<float>(vectorInt.x) * scale)), vectorInt.y, vectorInt.z};
}

eng::BoundsInt LoopingUtils::ScaleX(eng::BoundsInt boundsInt, float scale) {
    // Position and size are floored separately, so the far edge can differ from the scaled one:
    // position 1, size 3 at 0.5 ends at 1, not 2.
    return {ScaleX(boundsInt.position, scale), ScaleX(boundsInt.size, scale)};
}

namespace {

void Collect(eng::Transform& transform, int level, std::vector<eng::Transform*>& out) {
    if (level == 0) {
        out.push_back(&transform);
        return;
    }
    // A negative level never reaches 0; stop instead of walking the whole subtree for nothing.
    if (level < 0) return;
    for (eng::Transform* child : transform.Children())
        Collect(*child, level - 1, out);
}

} // namespace

// The returned pointers refer to the live hierarchy and own nothing.
std::vector<eng::Transform*> LoopingUtils::GetChildrenAtLevel(eng::Transform& transform, int level) {
    std::vector<eng::Transform*> result;
    Collect(transform, level, result);
    return result;
}

void LoopingUtils::MoveX(eng::Transform& transform, float distance) {
    eng::Vector3 position = transform.Position();
    position.x += distance;
    transform.SetPosition(position);
}

// Entries must not be null; a transform listed twice is shifted twice.
void LoopingUtils::MoveAllX(std::span<eng::Transform* const> transforms, float distance) {
    for (eng::Transform* t : transforms)
        MoveX(*t, distance);
}

} // namespace Kestrum::_Core::Helpers
