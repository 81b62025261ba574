#include "DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace app {

std::string PrepareDataFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return folder.string() + " is a file, not a folder";
    if (!fs::exists(status) && !fs::create_directories(folder, ec) && ec)
        return folder.string() + " cannot be made: " + ec.message();
    // Only the system knows whether new files may go there (permissions, a read-only disk); ask it with a file
    // that is gone again at once, rather than failing at the first save much later.
    const fs::path probe = folder / (".vanto-write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return folder.string() + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::string CheckNamedDataFolder() {
    if (const char* settings = std::getenv("VANTO_SETTINGS"); settings && *settings) return {};
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (!xdg || !*xdg) return {};
    std::error_code ec;
    // The game keeps its files in a folder of its own inside the one named.
    const std::filesystem::path named = std::filesystem::absolute(xdg, ec);
    std::string problem = PrepareDataFolder(named);
    if (problem.empty()) problem = PrepareDataFolder(named / "vanto");
    return problem.empty() ? problem : "$XDG_DATA_HOME names " + std::string(xdg) + ": " + problem;
}

} // namespace app
