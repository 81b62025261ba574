#pragma once

#include <cstdint>
#include <vector>

#include "data/Asset.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "mesh/RenderVersion.h"

namespace eng {

/// How texels are stored: four 8-bit channels (values clamped to 0..1), or four 32-bit floats (kept as they are,
/// signed and above 1).
enum class TextureFormat { RGBA8, RGBAFloat };

/// How a texture is sampled between texels.
enum class FilterMode { Point, Bilinear };

/// What sampling does outside 0..1 texture coordinates.
enum class WrapMode { Repeat, Clamp };

/// Base of pictures and render targets. Pixel data lives on the CPU and is the truth; a graphics backend keeps a
/// copy that it refreshes whenever Version() has changed. Pixels are addressed with (0, 0) at the bottom-left.
class Texture : public Asset {
public:
    ~Texture() override;

    /// Width in texels.
    virtual int Width() const = 0;
    /// Height in texels.
    virtual int Height() const = 0;
    /// The storage format of the texels.
    virtual TextureFormat Format() const = 0;
    /// Grows on every change of the texels (unique across all textures, so an old value never comes back).
    uint64_t Version() const { return _version; }

    /// The texel at (x, y), coordinates clamped to the picture; floats in the texture's own range.
    virtual Color GetPixel(int x, int y) const = 0;
    /// Every texel as float colours, row by row from the bottom row, left to right: index = y * Width() + x.
    virtual std::vector<Color> GetPixels() const = 0;

    /// Sampling between texels (bilinear by default).
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter);
    /// Sampling outside 0..1 (clamp by default).
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode wrap);

    /// The colour at texture coordinate `uv` ((0, 0) bottom-left corner, (1, 1) top-right), using the filter and
    /// wrap modes; this is what the shaders do on the graphics card.
    Color Sample(Vector2 uv) const;

protected:
    Texture();
    /// Records a change of the texels (takes the next number of the process-wide version counter).
    void MarkChanged();

private:
    uint64_t _version;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Clamp;
};

} // namespace eng
