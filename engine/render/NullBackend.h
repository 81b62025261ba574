#pragma once

#include <cstdint>

#include "render/RenderBackend.h"

namespace eng {

/// The headless backend: counts frames and draws nothing. Every CPU side of rendering works the same with it.
class NullBackend : public RenderBackend {
public:
    void Draw(const RenderFrame& frame) override;
    bool IsNull() const override { return true; }
    /// Number of frames handed to Draw.
    uint64_t FramesDrawn() const { return _frames; }

private:
    uint64_t _frames = 0;
};

} // namespace eng
