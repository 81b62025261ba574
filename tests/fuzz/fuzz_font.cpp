// Font files: whatever the check lets through must be safe for the font library to bake and measure.
#include "FuzzSupport.h"

#include <stb/stb_truetype.h>
#include <vector>

#include "ui/FontFile.h"

using namespace eng;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!FontFile::Check(std::span<const unsigned char>(data, size)).empty()) return 0;
    stbtt_fontinfo info{};
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) return 0;
    // A small atlas keeps each run quick; the glyphs that do not fit are simply left out, as in the engine.
    std::vector<unsigned char> atlas(256 * 256);
    stbtt_bakedchar chars[224];
    stbtt_BakeFontBitmap(data, offset, 24.0f, atlas.data(), 256, 256, 32, 224, chars);
    for (int a : {0x41, 0x56, 0x54, 0xE9, 0x2014, 0x1F600})
        for (int b : {0x56, 0x61, 0x6F, 0xE9})
            (void)stbtt_GetCodepointKernAdvance(&info, a, b);
    return 0;
}
