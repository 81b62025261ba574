#include "AssetsFolder.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace {

std::filesystem::path SearchUpwards(std::filesystem::path folder) {
    std::error_code ec;
    while (!folder.empty()) {
        std::filesystem::path candidate = folder / "Assets";
        if (std::filesystem::is_regular_file(candidate / "Build.json", ec)) return candidate;
        std::filesystem::path parent = folder.parent_path();
        if (parent == folder) break;
        folder = parent;
    }
    return {};
}

} // namespace

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

std::filesystem::path FindAssetsFolder() {
    std::error_code ec;
    if (const char* env = std::getenv("VANTO_ASSETS"); env && *env)
        return std::filesystem::absolute(env, ec).lexically_normal();
    if (auto found = SearchUpwards(std::filesystem::current_path(ec)); !found.empty()) return found;
    if (auto exe = ExecutablePath(); !exe.empty()) return SearchUpwards(exe.parent_path());
    return {};
}

} // namespace app
