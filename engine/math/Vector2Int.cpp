/*
 * Converts float vectors to integer ones component by component, and prints them.
 */
#include "math/Vector2Int.h"

#include "math/MathF.h"

#include <ostream>

namespace eng {

Vector2Int Vector2Int::FloorToInt(Vector2 v) {
    // Differs from a cast for negative values: -0.5 becomes -1, not 0.
    return {math::FloorToInt(v.x), math::FloorToInt(v.y)};
}

Vector2Int Vector2Int::CeilToInt(Vector2 v) {
    return {math::CeilToInt(v.x), math::CeilToInt(v.y)};
}

Vector2Int Vector2Int::RoundToInt(Vector2 v) {
    return {math::RoundToInt(v.x), math::RoundToInt(v.y)};
}

std::ostream& operator<<(std::ostream& out, Vector2Int v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

} // namespace eng
