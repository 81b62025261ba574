/*
 * Holds a picture's texels as bytes or as floats, converting to and from Color on access; the
 * vector of the other format stays empty. Writes change only these vectors, and Apply must follow
 * them before the version moves on. ReadPixels copies clipped rows from the active render target,
 * while DecodePNG checks a file's header and chunk layout before it lets stb_image decode the
 * pixels. Rows are stored bottom first, so both PNG directions reverse them.
 */
#include "render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "core/Log.h"
#include "data/LoadError.h"
#include "math/Color32.h"
#include "render/RenderTexture.h"

namespace eng {
namespace {
int CheckedSize(int size, const char* what) {
    if (size < 1) {
        Log::Warning(eng::Format("Texture2D: {0} {1} is below 1; using 1", what, size));
        return 1;
    }
    if (size > Texture2D::MaxSize) {
        Log::Warning(eng::Format("Texture2D: {0} {1} is above {2}; using {2}", what, size, Texture2D::MaxSize));
        return Texture2D::MaxSize;
    }
    return size;
}
} // namespace

// The sizes are limited in the initialiser list, so the body and all later index arithmetic can
// rely on 1..MaxSize. A picture of 16384 x 16384 takes 1 GiB as bytes and 4 GiB as floats.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : _width(CheckedSize(width, "width")), _height(CheckedSize(height, "height")), _format(format) {
    const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    if (_format == TextureFormat::RGBA8)
        _bytes.assign(count * 4, 0);
    else
        _floats.assign(count, Color::Clear());
}

Color Texture2D::GetPixel(int x, int y) const {
    // Both sizes are at least 1, so the upper bound is never below the lower one, which std::clamp
    // requires.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    // In a picture 4 wide, (1, 2) is texel 2 * 4 + 1 = 9, whose bytes start at 36.
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
    if (_format == TextureFormat::RGBAFloat) return _floats[i];
    const uint8_t* p = &_bytes[i * 4];
    return Color32(p[0], p[1], p[2], p[3]).ToColor();
}

std::vector<Color> Texture2D::GetPixels() const {
    if (_format == TextureFormat::RGBAFloat) return _floats;
    std::vector<Color> out(_bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = &_bytes[i * 4];
        out[i] = Color32(p[0], p[1], p[2], p[3]).ToColor();
    }
    return out;
}

// The index is not checked here: SetPixel tests its coordinates first and Fill stays below the
// texel count.
void Texture2D::Store(size_t index, Color color) {
    if (_format == TextureFormat::RGBAFloat) {
        _floats[index] = color;
        return;
    }
    Color32 c = Color32::FromColor(color);
    uint8_t* p = &_bytes[index * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Texture2D::SetPixel(int x, int y, Color color) {
    // The coordinates must be tested before they are combined: x = 4 in a picture 4 wide would
    // otherwise hit the first texel of the next row.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    Store(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x), color);
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
    const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    // StoreRun reads count colours without a check of its own, so a shorter list would be read
    // past its end.
    if (pixels.size() != count) {
        Log::Warning(eng::Format("Texture2D::SetPixels: {0} colours given for a {1}x{2} picture ({3} texels); ignored",
                                 pixels.size(), _width, _height, count));
        return;
    }
    StoreRun(0, pixels.data(), count);
}

void Texture2D::Fill(Color color) {
    const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    for (size_t i = 0; i < count; ++i)
        Store(i, color);
}

void Texture2D::Apply() {
    MarkChanged();
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    RenderTexture* active = RenderTexture::Active();
    if (!active) {
        Log::Warning("Texture2D::ReadPixels: no render target is active; nothing was read");
        return;
    }
    // std::clamp lets a NaN through, and std::lround has no defined result for one, so such
    // rectangles stop here.
    if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) ||
        !std::isfinite(source.height)) {
        Log::Warning("Texture2D::ReadPixels: the source rectangle is not finite; nothing was read");
        return;
    }
    // Whole texels: the rectangle's corners are rounded, then clipped to the target and to this picture.
    auto toInt = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e8f, 1.0e8f))); };
    // Corners are rounded, not the size: x = 1.4 with width 2.2 covers 1 to 3.6, which becomes
    // columns 1, 2 and 3. The clamp in toInt also handles a sum of two finite values that
    // overflows to infinity.
    int sx0 = toInt(source.x);
    int sy0 = toInt(source.y);
    int sx1 = toInt(source.x + source.width);
    int sy1 = toInt(source.y + source.height);
    const Color* src = active->Pixels();
    const int sw = active->Width();
    const int sh = active->Height();
    // The columns both pictures have in common, then whole runs of them row by row.
    const int firstX = std::max({sx0, 0, sx0 - destX});
    // The source column that lands on this picture's column 0 is sx0 - destX. With sx0 = 2, sx1 =
    // 10, destX = -3, a target 16 wide and a picture 4 wide, firstX is 5 and endX is 9, so columns
    // 5 to 8 go to 0 to 3.
    const int endX = std::min({sx1, sw, sx0 - destX + _width});
    // Also catches a negative width, and keeps the difference below positive before it is cast to
    // size_t.
    if (firstX >= endX) return;
    const size_t run = static_cast<size_t>(endX - firstX);
    const int rowBegin = std::max(sy0, 0), rowEnd = std::min(sy1, sh);
    // A read-back far larger than the caches goes past them: the 8-bit picture is written without reading its
    // lines first, which is a fifth of the memory traffic.
    constexpr size_t StreamedFrom = size_t{4} << 20;
    // A block of 1024 x 1024 texels is exactly 4 MiB and is streamed. The row count is held at 0
    // or above, since a negative one would turn into a huge size_t. Float pictures are copied as
    // they are and take the StoreRun path.
    const bool streamed = _format != TextureFormat::RGBAFloat &&
                          run * 4 * static_cast<size_t>(std::max(rowEnd - rowBegin, 0)) >= StreamedFrom;
    for (int sy = rowBegin; sy < rowEnd; ++sy) {
        // rowBegin and rowEnd are clipped to the target only, so rows that fall outside this
        // picture are dropped one by one here.
        int dy = destY + (sy - sy0);
        if (dy < 0 || dy >= _height) continue;
        const size_t from = static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(firstX);
        const size_t to =
            static_cast<size_t>(dy) * static_cast<size_t>(_width) + static_cast<size_t>(destX + (firstX - sx0));
        if (streamed)
            Color32::FromFloatsStreamed(reinterpret_cast<const float*>(src + from), _bytes.data() + to * 4, run * 4);
        else
            StoreRun(to, src + from, run);
    }
    // Goes with FromFloatsStreamed: called once after the last row, before the caller can use the
    // bytes.
    if (streamed) Color32::StreamedStoresDone();
}

void Texture2D::StoreRun(size_t index, const Color* colors, size_t count) {
    if (_format == TextureFormat::RGBAFloat) {
        std::copy_n(colors, count, _floats.data() + index);
        return;
    }
    static_assert(sizeof(Color) == 4 * sizeof(float), "texels are handed on as runs of float channels");
    // Counts are in channels, not texels: 10 texels from index 5 are 40 floats written to bytes 20
    // to 59. The run must lie inside the picture, as nothing here checks it.
    Color32::FromFloats(reinterpret_cast<const float*>(colors), _bytes.data() + index * 4, count * 4);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    // PNG rows run top to bottom; ours run bottom to top.
    std::vector<uint8_t> rgba(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    for (int y = 0; y < _height; ++y) {
        // In a picture 3 high, row 0 is written to output row 2.
        uint8_t* row = &rgba[static_cast<size_t>(_height - 1 - y) * static_cast<size_t>(_width) * 4];
        for (int x = 0; x < _width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
            Color32 c;
            if (_format == TextureFormat::RGBA8)
                c = Color32(_bytes[i * 4], _bytes[i * 4 + 1], _bytes[i * 4 + 2], _bytes[i * 4 + 3]);
            else
                c = Color32::FromColor(_floats[i]);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    std::vector<uint8_t> out;
    // Appends instead of assigning, so the result is complete however many pieces the encoder
    // hands over.
    auto write = [](void* context, void* data, int size) {
        auto* buffer = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        buffer->insert(buffer->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(write, &out, _width, _height, 4, rgba.data(), _width * 4)) {
        Log::Error("Texture2D::EncodeToPNG: the picture could not be encoded");
        // Drops any partial output, because SavePNG recognises a failure by the empty vector.
        out.clear();
    }
    return out;
}

bool Texture2D::SavePNG(const std::filesystem::path& path) const {
    std::vector<uint8_t> png = EncodeToPNG();
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open leaves the stream in a failed state that lasts through the write, so this one
    // test reports it as well.
    if (!file) {
        Log::Error(eng::Format("Texture2D::SavePNG: could not write {0}", path.string()));
        return false;
    }
    return true;
}

std::unique_ptr<Texture2D> Texture2D::DecodePNG(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size == 0) throw LoadError(name + ": the file is empty");
    // stb_image takes the length as an int, so a larger size would not survive the casts below.
    if (size > static_cast<size_t>(INT32_MAX)) throw LoadError(name + ": the file is too large");
    // The picture library reads a dozen formats; only PNG is ours to load, so the rest never reach its decoders.
    static constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof signature || !std::equal(signature, signature + sizeof signature, data))
        throw LoadError(name + ": not a PNG picture");
    // The size comes from the header alone, so a few bytes declaring a huge picture cost nothing.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels))
        throw LoadError(name + ": not a PNG picture stb_image can read (" + stbi_failure_reason() + ")");
    // Side and area are separate limits: 16384 x 1024 is exactly 16,777,216 texels and passes,
    // while 8192 x 4096 has allowed sides but too many texels.
    if (w < 1 || h < 1 || w > MaxSize || h > MaxSize ||
        static_cast<int64_t>(w) * static_cast<int64_t>(h) > MaxFilePixels)
        throw LoadError(eng::Format("{0}: picture size {1}x{2} is above the limit ({3} texels, at most {4} a side)",
                                    name, w, h, MaxFilePixels, MaxSize));
    // The decoder makes room for a chunk before it reads it, so a few bytes declaring a 2 GiB chunk would cost
    // 2 GiB: every chunk must fit in the file.
    auto u32 = [data](size_t at) {
        // PNG numbers have the high byte first: 00 00 01 00 reads as 256. Four bytes must remain
        // at the given position, which the loop's 12-byte test ensures.
        return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 | data[at + 3];
    };
    // The walk also finds what a picture cannot do without, so a cut file is called cut rather than undecodable.
    bool sawData = false, sawEnd = false;
    // A chunk is its data plus 12 bytes for length, type and checksum. Each one is shown to fit
    // before it is skipped, so at never exceeds size and size - at cannot wrap; each step moves on
    // by at least 12, so the walk ends.
    for (size_t at = sizeof signature; !sawEnd;) {
        if (size - at < 12) throw LoadError(name + ": the picture is truncated (it ends before its IEND chunk)");
        // Kept in 64 bits because adding 12 to a declared length of 4294967295 would wrap to 11 in
        // 32 bits and pass the test below.
        const uint64_t length = u32(at);
        if (length + 12 > size - at)
            throw LoadError(name + ": the picture is truncated (a chunk runs past the end of the file)");
        // Stays set once an IDAT chunk has been seen, whereas sawEnd describes the current chunk
        // and stops the loop. Bytes after IEND are not walked.
        sawData |= std::equal(data + at + 4, data + at + 8, "IDAT");
        sawEnd = std::equal(data + at + 4, data + at + 8, "IEND");
        at += 12 + length;
    }
    if (!sawData) throw LoadError(name + ": the picture holds no image data (no IDAT chunk before IEND)");
    // The last argument asks for four channels whatever the file holds, which is what makes a row
    // w * 4 bytes below; channels still receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        throw LoadError(name + ": the picture could not be decoded (" +
                        (reason && *reason ? std::string(reason) : std::string("the decoder gives no reason")) + ")");
    }
    auto texture = std::make_unique<Texture2D>(w, h, TextureFormat::RGBA8);
    // stb gives the top row first; row 0 of a picture is its bottom row.
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels + static_cast<size_t>(h - 1 - y) * rowBytes, rowBytes,
                    texture->_bytes.data() + static_cast<size_t>(y) * rowBytes);
    // The buffer was allocated by stb_image, so it is released through its own function, once the
    // last row has been copied.
    stbi_image_free(pixels);
    return texture;
}

std::unique_ptr<Texture2D> Texture2D::LoadPNG(const std::filesystem::path& path) {
    // Binary mode matters: a text-mode stream on Windows would turn the signature's \r\n into \n
    // and the check in DecodePNG would fail.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw LoadError(path.string() + ": file could not be opened");
    // An empty file gives an empty vector, which DecodePNG refuses whether or not its data pointer
    // is null.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodePNG(bytes.data(), bytes.size(), path.string());
}

} // namespace eng
