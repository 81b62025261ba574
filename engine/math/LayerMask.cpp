/*
 * Streams a mask as its stored value in one piece.
 */
#include "math/LayerMask.h"

#include <ostream>

namespace eng {

std::ostream& operator<<(std::ostream& out, LayerMask mask) {
    return out << "LayerMask(" << mask.value << ')';
}

} // namespace eng
