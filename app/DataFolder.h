#pragma once

#include <filesystem>
#include <string>

namespace app {

/// Makes the folder for settings and other user files when it is missing (the game owns it) and checks that it
/// takes new files. Returns an empty string, or what is wrong with the system's reason.
std::string PrepareDataFolder(const std::filesystem::path& folder);

} // namespace app
