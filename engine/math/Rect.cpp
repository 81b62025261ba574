/*
 * Streams a rectangle as its labelled corner and size, unrounded beyond the stream's own
 * formatting.
 */
#include "math/Rect.h"

#include <ostream>

namespace eng {

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "(x: " << rect.x << ", y: " << rect.y << ", width: " << rect.width << ", height: " << rect.height
               << ')';
}

} // namespace eng
