#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "math/Color.h"
#include "math/Rect.h"
#include "render/Texture.h"

namespace eng {

/// A picture with CPU pixel data: made at run time or loaded from a PNG file. Row 0 is the bottom row (PNG files
/// are flipped on load), so GetPixels() gives the same order for every picture: row by row from the bottom,
/// left to right. Writes go to the CPU data; Apply() tells the graphics backend to refresh its copy.
class Texture2D : public Texture {
public:
    /// The largest width or height accepted; larger requests are clamped with a warning.
    static constexpr int MaxSize = 16384;
    /// The most texels a picture file may declare; a larger one is refused before it is decoded.
    static constexpr int64_t MaxFilePixels = int64_t{4096} * 4096;

    /// A picture of `width` × `height` texels, all (0, 0, 0, 0). Sizes below 1 become 1 (with a warning).
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    TextureFormat Format() const override { return _format; }

    Color GetPixel(int x, int y) const override;
    std::vector<Color> GetPixels() const override;
    /// Writes one texel (ignored outside the picture); RGBA8 clamps each channel to 0..1 and rounds to 1/255.
    void SetPixel(int x, int y, Color color);
    /// Writes every texel, in GetPixels() order; a list of the wrong length is refused with a warning.
    void SetPixels(const std::vector<Color>& pixels);
    /// Fills the picture with one colour.
    void Fill(Color color);
    /// Publishes the CPU changes: bumps Version() so the graphics copy is refreshed.
    void Apply();

    /// Copies the rectangle `source` (texels, origin bottom-left) of the active render target into this picture
    /// with its bottom-left corner at (destX, destY). Parts outside either picture are skipped; without an active
    /// target nothing is read (warning). Call Apply() afterwards, as for any write.
    void ReadPixels(const Rect& source, int destX, int destY);

    /// Raw texels of an RGBA8 picture (4 bytes per texel, GetPixels() order), or null for a float picture.
    const uint8_t* Data8() const { return _format == TextureFormat::RGBA8 ? _bytes.data() : nullptr; }
    /// Raw texels of a float picture (GetPixels() order), or null for an RGBA8 picture.
    const Color* DataFloat() const { return _format == TextureFormat::RGBAFloat ? _floats.data() : nullptr; }

    /// The picture as a PNG file (top row first, as PNG wants); float texels are clamped to 0..1.
    std::vector<uint8_t> EncodeToPNG() const;
    /// Writes EncodeToPNG() to a file; false (with a logged error) when it cannot be written.
    bool SavePNG(const std::filesystem::path& path) const;
    /// Reads a PNG file into an RGBA8 picture; throws LoadError naming the file.
    static std::unique_ptr<Texture2D> LoadPNG(const std::filesystem::path& path);
    /// Decodes a PNG held in memory; throws LoadError mentioning `name`. Other formats are refused, and so is a
    /// picture whose header declares more than MaxFilePixels texels or a side above MaxSize.
    static std::unique_ptr<Texture2D> DecodePNG(const uint8_t* data, size_t size, const std::string& name);

private:
    void Store(size_t index, Color color);
    /// Stores `count` texels from `index` on (one row's run).
    void StoreRun(size_t index, const Color* colors, size_t count);

    int _width;
    int _height;
    TextureFormat _format;
    std::vector<uint8_t> _bytes;
    std::vector<Color> _floats;
};

} // namespace eng
