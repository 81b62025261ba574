/*
 * Converts float vectors to integer ones component by component, and prints them.
 */
#include "math/Vector3Int.h"

#include "math/MathF.h"

#include <ostream>

namespace eng {

Vector3Int Vector3Int::FloorToInt(Vector3 v) {
    return {math::FloorToInt(v.x), math::FloorToInt(v.y), math::FloorToInt(v.z)};
}

Vector3Int Vector3Int::CeilToInt(Vector3 v) {
    return {math::CeilToInt(v.x), math::CeilToInt(v.y), math::CeilToInt(v.z)};
}

Vector3Int Vector3Int::RoundToInt(Vector3 v) {
    // Halves go to the even neighbour, so 0.5 becomes 0 and 1.5 becomes 2; neighbouring cells are
    // not all pushed upwards.
    return {math::RoundToInt(v.x), math::RoundToInt(v.y), math::RoundToInt(v.z)};
}

std::ostream& operator<<(std::ostream& out, Vector3Int v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace eng
