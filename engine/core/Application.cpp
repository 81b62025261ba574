/*
 * Holds one process-wide path for the user's files, taken from the environment until it is set.
 */
#include "core/Application.h"

#include <cstdlib>

namespace eng {
namespace {

std::filesystem::path DefaultDataFolder() {
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vanto";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "vanto";
    return std::filesystem::current_path() / ".vanto";
}

std::filesystem::path& Folder() {
    // Worked out on the first call only, so later environment changes have no effect.
    static std::filesystem::path folder = DefaultDataFolder();
    return folder;
}

} // namespace

const std::filesystem::path& Application::DataFolder() {
    return Folder();
}

void Application::SetDataFolder(const std::filesystem::path& folder) {
    Folder() = folder;
}

} // namespace eng
