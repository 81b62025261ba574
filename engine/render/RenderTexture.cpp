/*
 * Keeps a picture as a CPU array of float colours that is allocated on first use, and tells copies
 * of it when and where it changed. Writers fill the array; a mark then brings RGBA8 texels to 8
 * bits, bumps the version and, for row or rectangle marks, records the touched area. DirtySince
 * hands those records to the holder of an older version. Whole-target changes such as Clear and
 * Blit bump the version without a record, which ends the run of records. One shared handle names
 * the active target, and one shared list owns the temporary targets.
 */
#include "render/RenderTexture.h"

#include <algorithm>
#include <memory>

#include "core/Log.h"
#include "math/Color32.h"
#include "render/Texture2D.h"

namespace eng {
namespace {
// Function-local statics, here and in Temporaries, are built on the first call, so they are ready
// even for a caller that runs during static initialisation.
Ref<RenderTexture>& ActiveTarget() {
    static Ref<RenderTexture> active;
    return active;
}

// The list holds owning pointers so that targets keep their addresses: when the vector grows or
// loses an element, the pointers move but the targets handed out by GetTemporary stay put.
std::vector<std::unique_ptr<RenderTexture>>& Temporaries() {
    static std::vector<std::unique_ptr<RenderTexture>> list;
    return list;
}

// Runs in the constructor's initialiser list, so the stored sizes lie in 1..MaxSize from the
// start. The clamps to _width - 1 and _height - 1 in GetPixel rely on the lower bound.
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

// Other counts go to a supported one, with the cuts at 8, 20 and 28: 7 or a negative number gives
// 0, 12 gives 16, 20 gives 24 and 28 gives 32.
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

// Const because the readers call it too, which is why _pixels is mutable. The version stays as it
// is: an unallocated target already reads as clear through GetPixel, so filling it with clear
// texels changes no value.
void RenderTexture::EnsureCreated() const {
    if (_pixels.empty()) _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color::Clear());
}

void RenderTexture::Create() {
    if (IsCreated()) return;
    EnsureCreated();
    MarkChanged();
}

void RenderTexture::Release() {
    // Done before the early return, so that a target without a buffer also stops being the active
    // one.
    if (ActiveTarget().Is(this)) ActiveTarget().Reset();
    if (!IsCreated()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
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
    // Both ends are cut to the target, and end cannot fall below first. With a height of 10,
    // firstRow -2 and rowCount 5 give rows 0 to 2, while firstRow 12 gives first = end = 10, an
    // empty mark.
    const int first = std::clamp(firstRow, 0, _height);
    const int end = std::clamp(firstRow + std::max(rowCount, 0), first, _height);
    if (_format == TextureFormat::RGBA8) {
        const size_t row = static_cast<size_t>(_width);
        Color32::QuantiseFloats(reinterpret_cast<float*>(_pixels.data() + static_cast<size_t>(first) * row),
                                static_cast<size_t>(end - first) * row * 4);
    }
    // Read before MarkChanged, because the record must pair the version the rows were written over
    // with the version they lead to.
    const uint64_t since = Version();
    MarkChanged();
    _rowChange = {since, Version(), first, end - first};
    const TexelRect rows{0, first, _width, end - first};
    Remember(std::span<const TexelRect>(&rows, end > first ? 1 : 0), since);
}

// Must run after MarkChanged: `before` is the version the mark was laid over, and Version() is
// already the new one. If the run does not end exactly at `before`, an unrecorded change lies
// between, and the older records are dropped because they no longer tell everything.
void RenderTexture::Remember(std::span<const TexelRect> rects, uint64_t before) {
    if (_dirtyAfter != before) _dirty.clear();
    // A mark of nothing is remembered too, so a copy from just before it knows it lacks nothing from it.
    if (rects.empty()) _dirty.push_back({TexelRect{}, before});
    for (const TexelRect& rect : rects)
        _dirty.push_back({rect, before});
    // A long run of marks is not worth remembering piece by piece: the union of the older ones stands for them
    // (a copy that old gets their whole box), the latest ones stay as they are.
    constexpr size_t MostRecords = 32, KeptRecords = 16;
    if (_dirty.size() > MostRecords) {
        const size_t merged = _dirty.size() - KeptRecords;
        // The box starts inside out, so the first rectangle sets all four sides. If every merged
        // record is empty, the max with 0 below turns the negative size into an empty rectangle.
        int x0 = _width, y0 = _height, x1 = 0, y1 = 0;
        for (size_t k = 0; k < merged; ++k) {
            const TexelRect& r = _dirty[k].rect;
            // An empty record sits at (0, 0) and would pull the box to that corner.
            if (r.width <= 0 || r.height <= 0) continue;
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.width);
            y1 = std::max(y1, r.y + r.height);
        }
        _dirty[0] = {TexelRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)}, _dirty[0].before};
        _dirty.erase(_dirty.begin() + 1, _dirty.begin() + static_cast<std::ptrdiff_t>(merged));
    }
    _dirtyAfter = Version();
}

void RenderTexture::MarkModified(std::span<const TexelRect> rects) {
    EnsureCreated();
    const uint64_t since = Version();
    std::vector<TexelRect> clipped;
    clipped.reserve(rects.size());
    // Also starts inside out. If no rectangle survives the clipping, the min and max below turn
    // this into row 0 with a count of 0.
    int firstRow = _height, endRow = 0;
    for (const TexelRect& r : rects) {
        const int x0 = std::clamp(r.x, 0, _width), y0 = std::clamp(r.y, 0, _height);
        const int x1 = std::clamp(r.x + std::max(r.width, 0), x0, _width);
        const int y1 = std::clamp(r.y + std::max(r.height, 0), y0, _height);
        if (x1 == x0 || y1 == y0) continue;
        clipped.push_back({x0, y0, x1 - x0, y1 - y0});
        firstRow = std::min(firstRow, y0);
        endRow = std::max(endRow, y1);
        // Goes row by row, because a rectangle narrower than the target is not one unbroken run of
        // texels.
        if (_format == TextureFormat::RGBA8)
            for (int y = y0; y < y1; ++y)
                Color32::QuantiseFloats(reinterpret_cast<float*>(_pixels.data() + static_cast<size_t>(y) * _width + x0),
                                        static_cast<size_t>(x1 - x0) * 4);
    }
    MarkChanged();
    // The rows the rectangles span, for a copy that only follows rows.
    _rowChange = {since, Version(), std::min(firstRow, endRow), std::max(endRow - firstRow, 0)};
    Remember(clipped, since);
}

bool RenderTexture::DirtySince(uint64_t version, std::vector<TexelRect>& out) const {
    out.clear();
    if (version == Version()) return true;
    // The latest change was not a recorded mark, so the records cannot say what it touched.
    if (_dirtyAfter != Version()) return false;
    // Records stand in marking order, so those from the first match to the end came after the copy
    // was made. With records laid over versions 5, 6 and 7, a copy at 6 gets the last two.
    for (size_t k = 0; k < _dirty.size(); ++k)
        if (_dirty[k].before == version) {
            for (size_t j = k; j < _dirty.size(); ++j)
                out.push_back(_dirty[j].rect);
            return true;
        }
    return false;
}

const Color* RenderTexture::Texels() const {
    EnsureCreated();
    return _pixels.data();
}

void RenderTexture::Clear(Color color) {
    EnsureCreated();
    // Rounding the one colour first saves a second pass over the buffer.
    std::fill(_pixels.begin(), _pixels.end(), _format == TextureFormat::RGBA8 ? Quantised(color) : color);
    MarkChanged();
}

Color RenderTexture::GetPixel(int x, int y) const {
    // Reading a single texel does not allocate the buffer, unlike Texels() and GetPixels().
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
                // The added 0.5 aims at the texel's centre: with w = 4 the columns sample u at
                // 0.125, 0.375, 0.625 and 0.875.
                Vector2 uv((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                           (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
                out[static_cast<size_t>(y) * static_cast<size_t>(w) + x] = source.Sample(uv);
            }
    }
    // The copies above write unrounded floats, so an RGBA8 destination is rounded before the new
    // version is announced. No rectangle is recorded, so DirtySince sends older copies to a full
    // refresh.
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
    // Compares addresses only, so a pointer that is not in the list is never dereferenced.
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
