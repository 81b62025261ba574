#pragma once

#include <cstdint>

namespace eng {

/// The next number of the process-wide counter that meshes, materials and textures take their versions from.
uint64_t NextRenderVersion();

} // namespace eng
