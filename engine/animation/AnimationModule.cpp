#include "animation/AnimationModule.h"

#include "animation/AnimationCurveAsset.h"
#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "data/AssetStore.h"
#include "data/DataFile.h"
#include "data/TypeRegistry.h"

namespace eng {
namespace {

// Messages name the file as the scenes do: by its path under the assets folder.
std::string AssetName(const std::filesystem::path& full) {
    std::error_code ec;
    auto relative = std::filesystem::relative(full, AssetStore::Root(), ec);
    if (ec || relative.empty() || relative.native().starts_with("..")) return full.generic_string();
    return relative.generic_string();
}

std::string ReadText(const std::filesystem::path& full) {
    return DataFile::ReadText(full, AssetName(full));
}

std::unique_ptr<Asset> LoadController(const std::filesystem::path& full) {
    return AnimatorController::Parse(ReadText(full), AssetName(full));
}

std::unique_ptr<Asset> LoadCurves(const std::filesystem::path& full) {
    return AnimationCurveAsset::Parse(ReadText(full), AssetName(full));
}

} // namespace

void InstallAnimationModule() {
    static bool installed = false;
    if (installed) return;
    installed = true;

    TypeRegistry::Register<Animator>("Animator", "Plays an animator controller on its object: parameters by the hash "
                                                 "of their name, the current state, sprite frames.");
    AssetStore::RegisterLoader<AnimatorController>(LoadController);
    AssetStore::RegisterLoader<AnimationCurveAsset>(LoadCurves);
    TypeRegistry::DescribeAsset(
        "AnimatorController", "*.controller.json",
        "Parameters (found by the hash of their name) and states, which may show sprite frames.");
    TypeRegistry::DescribeAsset("AnimationCurveAsset", "*.curve.json", "Named animation curves.");
    // Nothing of this module outlives a reset: controllers and curve files belong to the asset store, and each
    // animator's state lives on its component.
}

} // namespace eng
