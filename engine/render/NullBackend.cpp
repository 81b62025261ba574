/*
 * Stands in for a drawing backend by counting frames and ignoring their contents.
 */
#include "render/NullBackend.h"

namespace eng {

void NullBackend::Draw(const RenderFrame&) {
    ++_frames;
}

} // namespace eng
