/*
 * Reads the program's own path from the Linux /proc/self/exe link and hands its folder, or an
 * empty path on failure, to the asset store's search.
 */
#include "AssetsFolder.h"

#include <system_error>

#include "data/AssetStore.h"

namespace app {

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

std::filesystem::path FindAssetsFolder() {
    std::filesystem::path exe = ExecutablePath();
    return eng::AssetStore::FindFolder(exe.empty() ? exe : exe.parent_path());
}

} // namespace app
