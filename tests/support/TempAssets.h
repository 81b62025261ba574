#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "data/AssetStore.h"
#include "support/TempFolder.h"

namespace eng::testing {

/// A throw-away assets folder for one test; files are written into it and the asset store points at it.
class TempAssets {
public:
    TempAssets() {
        _root = testing::MakeTempFolder("vanto-assets");
        _previous = AssetStore::Root();
        AssetStore::Clear();
        AssetStore::SetRoot(_root);
    }
    ~TempAssets() {
        AssetStore::Clear();
        AssetStore::SetRoot(_previous);
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// Writes `text` to `relative` under the folder and returns the full path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        auto path = _root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
    std::filesystem::path _previous;
};

} // namespace eng::testing
