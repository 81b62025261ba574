#pragma once

#include <filesystem>

namespace app {

/// Finds the game's Assets folder: $VANTO_ASSETS when set, else the first "Assets" folder holding a Build.json
/// found walking up from the working directory, then from the executable's folder. Empty when there is none.
std::filesystem::path FindAssetsFolder();

/// The running executable's own path (empty when the system does not say).
std::filesystem::path ExecutablePath();

} // namespace app
