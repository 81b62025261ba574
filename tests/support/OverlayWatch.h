#pragma once

#include <vector>

#include "render/NullBackend.h"
#include "render/RenderFrame.h"

namespace eng::testing {

/// A headless backend that keeps the overlay of the latest frame, to see what the screen shows.
class OverlayWatch : public NullBackend {
public:
    void Draw(const RenderFrame& frame) override {
        NullBackend::Draw(frame);
        overlay = frame.overlay;
    }
    std::vector<Quad2D> overlay;
};

} // namespace eng::testing
