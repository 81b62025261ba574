/*
 * Hands out rising numbers from one static counter, starting at 1.
 */
#include "mesh/RenderVersion.h"

namespace eng {

uint64_t NextRenderVersion() {
    static uint64_t counter = 0;
    return ++counter;
}

} // namespace eng
