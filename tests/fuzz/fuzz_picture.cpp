// Picture files, through the same decoder the asset store uses.
#include "FuzzSupport.h"

#include "data/LoadError.h"
#include "render/Texture2D.h"

using namespace eng;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto picture = Texture2D::DecodePNG(data, size, "Fuzz.png");
        if (static_cast<int64_t>(picture->Width()) * picture->Height() > Texture2D::MaxFilePixels) __builtin_trap();
    } catch (const LoadError&) {
    }
    return 0;
}
