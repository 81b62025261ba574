// Animator controller files: an accepted controller drives an animator on a sprite for a few frames.
#include "FuzzSupport.h"

#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "core/SceneObject.h"
#include "data/LoadError.h"
#include "render/SpriteRenderer.h"

using namespace eng;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzAssets::Get();
    try {
        auto controller = AnimatorController::Parse(fuzz::Text(data, size), "Fuzz.controller.json");
        auto& body = SceneObject::Create("Body");
        body.AddComponent<SpriteRenderer>();
        body.AddComponent<Animator>().controller = *controller;
        FrameLoop::RunFrames(4, 0.25f);
        fuzz::FuzzAssets::Reset();
    } catch (const LoadError&) {
        fuzz::FuzzAssets::Reset();
    }
    return 0;
}
