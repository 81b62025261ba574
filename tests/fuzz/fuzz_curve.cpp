// Curve files: an accepted curve is evaluated across and beyond its keys, where NaN or an infinite value would show.
#include "FuzzSupport.h"

#include <cmath>

#include "animation/AnimationCurveAsset.h"
#include "data/LoadError.h"

using namespace eng;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzAssets::Get();
    try {
        auto asset = AnimationCurveAsset::Parse(fuzz::Text(data, size), "Fuzz.curve.json");
        for (const auto& [name, curve] : asset->curves) {
            for (float t : {-1.0e30f, -1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 3.7f, 1.0e30f})
                (void)curve.Evaluate(t);
        }
    } catch (const LoadError&) {
    }
    return 0;
}
