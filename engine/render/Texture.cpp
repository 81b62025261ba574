/*
 * Samples a texture on the CPU and renews its version number. A real change of filter or wrap mode
 * counts as a change just as new texels do, while setting the current mode again does not. Sample
 * resolves neighbours outside the picture with WrapIndex before it asks the derived class for
 * texels.
 */
#include "render/Texture.h"

#include <cmath>

namespace eng {

Texture::Texture() : _version(NextRenderVersion()) {}

Texture::~Texture() = default;

void Texture::MarkChanged() {
    _version = NextRenderVersion();
}

void Texture::SetFilter(FilterMode filter) {
    if (_filter == filter) return;
    _filter = filter;
    MarkChanged();
}

void Texture::SetWrap(WrapMode wrap) {
    if (_wrap == wrap) return;
    _wrap = wrap;
    MarkChanged();
}

namespace {
int WrapIndex(int i, int size, WrapMode wrap) {
    if (wrap == WrapMode::Repeat) {
        // The remainder keeps the sign of i: for size 4, index -1 gives -1 and becomes 3, the last
        // texel.
        int m = i % size;
        return m < 0 ? m + size : m;
    }
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
}
} // namespace

Color Texture::Sample(Vector2 uv) const {
    const int w = Width();
    const int h = Height();
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) uv = Vector2(0.0f, 0.0f);
    // Keeps the texel index inside int range for absurd coordinates.
    uv.x = std::fmax(-1.0e5f, std::fmin(1.0e5f, uv.x));
    uv.y = std::fmax(-1.0e5f, std::fmin(1.0e5f, uv.y));
    // Texel centres sit at (i + 0.5) / size, as on the graphics card.
    float fx = uv.x * static_cast<float>(w) - 0.5f;
    float fy = uv.y * static_cast<float>(h) - 0.5f;
    if (_filter == FilterMode::Point) {
        int x = WrapIndex(static_cast<int>(std::floor(fx + 0.5f)), w, _wrap);
        int y = WrapIndex(static_cast<int>(std::floor(fy + 0.5f)), h, _wrap);
        return GetPixel(x, y);
    }
    float x0f = std::floor(fx);
    float y0f = std::floor(fy);
    float tx = fx - x0f;
    float ty = fy - y0f;
    int x0 = static_cast<int>(x0f);
    int y0 = static_cast<int>(y0f);
    // At uv.x = 0 the left neighbour is index -1 and tx is 0.5: Clamp reads the first texel twice,
    // Repeat mixes the last and first equally.
    int xa = WrapIndex(x0, w, _wrap);
    int xb = WrapIndex(x0 + 1, w, _wrap);
    int ya = WrapIndex(y0, h, _wrap);
    int yb = WrapIndex(y0 + 1, h, _wrap);
    Color bottom = Color::LerpUnclamped(GetPixel(xa, ya), GetPixel(xb, ya), tx);
    Color top = Color::LerpUnclamped(GetPixel(xa, yb), GetPixel(xb, yb), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

} // namespace eng
