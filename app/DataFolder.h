#pragma once

#include <filesystem>
#include <string>

namespace app {

/// Makes the folder for settings and other user files when it is missing (the game owns it) and checks that it
/// takes new files. Returns an empty string, or what is wrong with the system's reason.
std::string PrepareDataFolder(const std::filesystem::path& folder);

/// The same for the data folder $XDG_DATA_HOME names, when it names one and $VANTO_SETTINGS does not name the
/// settings file instead: empty when there is nothing to check or it is fine, else what is wrong ("$XDG_DATA_HOME
/// ...: ... is a file, not a folder").
std::string CheckNamedDataFolder();

} // namespace app
