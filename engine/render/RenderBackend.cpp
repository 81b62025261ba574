/*
 * Defines the virtual destructor, so backends can be deleted through a base pointer.
 */
#include "render/RenderBackend.h"

namespace eng {

RenderBackend::~RenderBackend() = default;

} // namespace eng
