// Scene and prefab files: the input is loaded as a scene, a few frames run on what loaded (so accepted values meet
// the physics, animation and rendering code), then it is instantiated as a prefab.
#include "FuzzSupport.h"

#include "core/SceneManager.h"

using namespace eng;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& assets = fuzz::FuzzAssets::Get();
    const auto text = fuzz::Text(data, size);
    // The same text under both names lets a file place itself as a prefab.
    const auto scene = assets.Write("Scenes/Fuzz.json", text);
    assets.Write("Prefabs/Fuzz.json", text);
    if (SceneManager::LoadSceneFileNow(scene)) FrameLoop::RunFrames(3, 0.02f);
    if (Ref<Prefab> prefab = AssetStore::TryLoad<Prefab>("Prefabs/Fuzz.json")) {
        if (Instantiate(*prefab)) FrameLoop::RunFrames(1, 0.02f);
    }
    fuzz::FuzzAssets::Reset();
    return 0;
}
