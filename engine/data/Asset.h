#pragma once

#include <filesystem>
#include <string>

#include "core/Object.h"

namespace eng {

/// Base of shared data loaded from files under the assets folder (meshes, pictures, materials, curves,
/// prefabs) or made at run time. The asset store owns loaded assets; everyone else holds Ref handles.
class Asset : public Object {
public:
    /// Path relative to the assets folder ("Materials/player.json"); empty for assets made at run time.
    const std::string& AssetPath() const { return _assetPath; }
    void SetAssetPath(std::string path) { _assetPath = std::move(path); }

private:
    std::string _assetPath;
};

} // namespace eng
