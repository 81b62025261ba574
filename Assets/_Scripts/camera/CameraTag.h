#pragma once

#include <cstdint>
#include <string_view>

namespace Kestrum {

/// The game's two camera situations; a camera method carries the enumerator's name as its tag.
enum class CameraTag : int32_t {
    InGame = 0,  ///< while the player drives
    OutGame = 1, ///< the start and end screens
};

/// The enumerator's name ("InGame", "OutGame"), the tag the matching camera method carries; empty for a value
/// outside the enumeration.
std::string_view CameraTagName(CameraTag tag);

} // namespace Kestrum
