#include "render/RenderTexture.h"

#include <algorithm>
#include <memory>

#include "core/Log.h"
#include "math/Color32.h"
#include "render/Texture2D.h"

namespace eng {
namespace {
Ref<RenderTexture>& ActiveTarget() {
    static Ref<RenderTexture> active;
    return active;
}

std::vector<std::unique_ptr<RenderTexture>>& Temporaries() {
    static std::vector<std::unique_ptr<RenderTexture>> list;
    return list;
}

int CheckedSize(int size, const char* what) {
    if (size < 1) {
        Log::Warning(eng::Format("RenderTexture: {0} {1} is below 1; using 1", what, size));
        return 1;
    }
    if (size > Texture2D::MaxSize) {
        Log::Warning(eng::Format("RenderTexture: {0} {1} is above {2}; using {2}", what, size, Texture2D::MaxSize));
        return Texture2D::MaxSize;
    }
    return size;
}

int CheckedDepth(int bits) {
    if (bits == 0 || bits == 16 || bits == 24 || bits == 32) return bits;
    int chosen = bits < 8 ? 0 : (bits < 20 ? 16 : (bits < 28 ? 24 : 32));
    Log::Warning(eng::Format("RenderTexture: depth buffer of {0} bits is not available; using {1}", bits, chosen));
    return chosen;
}

Color Quantised(Color c) {
    return Color32::FromColor(c).ToColor();
}
} // namespace

RenderTexture::RenderTexture(int width, int height, TextureFormat format, int depthBits)
    : _width(CheckedSize(width, "width")), _height(CheckedSize(height, "height")), _format(format),
      _depthBits(CheckedDepth(depthBits)) {}

RenderTexture::~RenderTexture() = default;

void RenderTexture::EnsureCreated() const {
    if (_pixels.empty()) _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color::Clear());
}

void RenderTexture::Create() {
    if (IsCreated()) return;
    EnsureCreated();
    MarkChanged();
}

void RenderTexture::Release() {
    if (ActiveTarget().Is(this)) ActiveTarget().Reset();
    if (!IsCreated()) return;
    std::vector<Color>().swap(_pixels);
    MarkChanged();
}

Color* RenderTexture::Pixels() {
    EnsureCreated();
    return _pixels.data();
}

void RenderTexture::Quantise() {
    if (_format != TextureFormat::RGBA8) return;
    static_assert(sizeof(Color) == 4 * sizeof(float), "texels are handed on as runs of float channels");
    Color32::QuantiseFloats(reinterpret_cast<float*>(_pixels.data()), _pixels.size() * 4);
}

void RenderTexture::MarkModified() {
    EnsureCreated();
    Quantise();
    MarkChanged();
}

void RenderTexture::MarkModified(int firstRow, int rowCount) {
    EnsureCreated();
    const int first = std::clamp(firstRow, 0, _height);
    const int end = std::clamp(firstRow + std::max(rowCount, 0), first, _height);
    if (_format == TextureFormat::RGBA8) {
        const size_t row = static_cast<size_t>(_width);
        Color32::QuantiseFloats(reinterpret_cast<float*>(_pixels.data() + static_cast<size_t>(first) * row),
                                static_cast<size_t>(end - first) * row * 4);
    }
    const uint64_t since = Version();
    MarkChanged();
    _rowChange = {since, Version(), first, end - first};
}

const Color* RenderTexture::Texels() const {
    EnsureCreated();
    return _pixels.data();
}

void RenderTexture::Clear(Color color) {
    EnsureCreated();
    std::fill(_pixels.begin(), _pixels.end(), _format == TextureFormat::RGBA8 ? Quantised(color) : color);
    MarkChanged();
}

Color RenderTexture::GetPixel(int x, int y) const {
    if (!IsCreated()) return Color::Clear();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

std::vector<Color> RenderTexture::GetPixels() const {
    EnsureCreated();
    return _pixels;
}

RenderTexture* RenderTexture::Active() {
    return ActiveTarget().Get();
}

void RenderTexture::SetActive(RenderTexture* target) {
    ActiveTarget() = Ref<RenderTexture>(target);
}

void RenderTexture::Blit(const Texture& source, RenderTexture& destination) {
    if (&source == &destination) return;
    destination.EnsureCreated();
    const int w = destination._width;
    const int h = destination._height;
    Color* out = destination._pixels.data();
    if (source.Width() == w && source.Height() == h) {
        const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        // Straight copies of the CPU data where the source's layout allows it (the paint target read back every
        // few frames is one such case).
        const auto* picture = dynamic_cast<const Texture2D*>(&source);
        const auto* target = dynamic_cast<const RenderTexture*>(&source);
        if (picture && picture->DataFloat()) {
            std::copy_n(picture->DataFloat(), count, out);
        } else if (picture && picture->Data8()) {
            const uint8_t* bytes = picture->Data8();
            for (size_t i = 0; i < count; ++i)
                out[i] = Color32(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]).ToColor();
        } else if (target) {
            if (target->IsCreated())
                std::copy_n(target->_pixels.data(), count, out);
            else
                std::fill_n(out, count, Color::Clear());
        } else {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                        source.GetPixel(x, y);
        }
    } else {
        // Each destination texel takes the source colour at its centre.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Vector2 uv((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                           (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
                out[static_cast<size_t>(y) * static_cast<size_t>(w) + x] = source.Sample(uv);
            }
    }
    destination.Quantise();
    destination.MarkChanged();
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, TextureFormat format, int depthBits) {
    auto& list = Temporaries();
    list.push_back(std::make_unique<RenderTexture>(width, height, format, depthBits));
    list.back()->Create();
    return list.back().get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* target) {
    if (!target) return;
    auto& list = Temporaries();
    auto it = std::find_if(list.begin(), list.end(), [target](const auto& t) { return t.get() == target; });
    if (it == list.end()) {
        Log::Warning("RenderTexture::ReleaseTemporary: the target did not come from GetTemporary; ignored");
        return;
    }
    // The active handle goes stale by itself; resetting it keeps Active() free of a dead slot.
    if (ActiveTarget().Is(target)) ActiveTarget().Reset();
    list.erase(it);
}

size_t RenderTexture::TemporaryCount() {
    return Temporaries().size();
}

void RenderTexture::ResetAll() {
    ActiveTarget().Reset();
    Temporaries().clear();
}

} // namespace eng
