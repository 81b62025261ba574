#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "analytics/AnalyticsModule.h"
#include "animation/AnimationModule.h"
#include "core/FrameLoop.h"
#include "core/Log.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "input/InputModule.h"
#include "paint/PaintModule.h"
#include "physics/PhysicsModule.h"
#include "render/RenderModule.h"
#include "ui/UiModule.h"

namespace eng::fuzz {

/// The fuzz input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

/// A throw-away copy of the game's assets folder for the whole run (so that what an input refers to can load),
/// with every engine module installed and the console quiet: a million refused inputs would otherwise print a
/// million lines. Removed when the process ends normally.
class FuzzAssets {
public:
    static FuzzAssets& Get() {
        static FuzzAssets assets;
        return assets;
    }

    /// Writes `text` to `relative` under the folder and returns the full path.
    std::filesystem::path Write(const std::string& relative, std::string_view text) const {
        auto path = _root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return path;
    }
    const std::filesystem::path& Root() const { return _root; }

    /// Puts the engine back to its start state between inputs: objects, scenes and loaded assets go.
    static void Reset() {
        ResetEngine();
        AssetStore::Clear();
    }

private:
    FuzzAssets() {
        _root = std::filesystem::temp_directory_path() / ("vanto-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root);
        std::error_code ec;
        if (auto assets = AssetStore::FindFolder(); !assets.empty())
            std::filesystem::copy(assets, _root, std::filesystem::copy_options::recursive, ec);
        Log::SetConsole(false);
        SceneLoader::Install();
        InstallPhysicsModule();
        InstallRenderModule();
        InstallInputModule();
        InstallUiModule();
        InstallAnimationModule();
        InstallPaintModule();
        InstallAnalyticsModule();
        AssetStore::SetRoot(_root);
    }
    ~FuzzAssets() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

    std::filesystem::path _root;
};

} // namespace eng::fuzz
