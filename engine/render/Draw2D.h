#pragma once

#include <vector>

#include "math/Color.h"
#include "math/Rect.h"
#include "render/RenderFrame.h"

namespace eng {

class Texture;

/// The 2D overlay: quads in screen pixels (origin bottom-left), drawn after the 3D scene in submission order.
/// Submit during the frame (updates, after-frame hooks, or a Renderer pre-render handler); the list is taken
/// into the frame and cleared at the end of each Render phase.
class Draw2D {
public:
    /// Adds a quad: `texture` (null for a plain colour) sampled over `uv`, tinted by `color`.
    static void Quad(const Rect& rect, const Color& color, const Texture* texture = nullptr,
                     const Rect& uv = Rect(0, 0, 1, 1));
    /// The quads submitted since the last Render phase.
    static const std::vector<Quad2D>& Pending();
    /// Drops the pending quads.
    static void Clear();
};

} // namespace eng
