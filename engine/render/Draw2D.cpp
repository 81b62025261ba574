#include "render/Draw2D.h"

#include <cmath>

namespace eng {
namespace {
std::vector<Quad2D>& Quads() {
    static std::vector<Quad2D> quads;
    return quads;
}
bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}
} // namespace

void Draw2D::Quad(const Rect& rect, const Color& color, const Texture* texture, const Rect& uv) {
    // A quad with a broken rectangle or invisible extent draws nothing, so it is not kept.
    if (!Finite(rect) || !Finite(uv) || rect.width == 0.0f || rect.height == 0.0f) return;
    Quads().push_back(Quad2D{rect, color, texture, uv});
}

const std::vector<Quad2D>& Draw2D::Pending() {
    return Quads();
}

void Draw2D::Clear() {
    Quads().clear();
}

} // namespace eng
