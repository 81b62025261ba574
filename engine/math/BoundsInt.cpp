/*
 * Streams a box of cells as its position and size.
 */
#include "math/BoundsInt.h"

#include <ostream>

namespace eng {

std::ostream& operator<<(std::ostream& out, const BoundsInt& bounds) {
    return out << "Position: " << bounds.position << ", Size: " << bounds.size;
}

} // namespace eng
