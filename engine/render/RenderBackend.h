#pragma once

namespace eng {

struct RenderFrame;

/// Turns a frame's draw list into a picture. The null backend (headless) draws nothing; the OpenGL one lives in
/// the platform module.
class RenderBackend {
public:
    virtual ~RenderBackend();
    /// Draws one frame.
    virtual void Draw(const RenderFrame& frame) = 0;
    /// Whether this backend draws nothing (headless).
    virtual bool IsNull() const { return false; }
};

} // namespace eng
