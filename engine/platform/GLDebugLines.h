#pragma once

#include <vector>

#include "platform/GLShaderProgram.h"
#include "render/DebugDraw.h"
#include "render/RenderFrame.h"

namespace eng {

/// Draws the debug overlay's world-space lines over the scene in one call, with a program of its own, so the
/// overlay stays apart from the scene's draw passes.
class GLDebugLines {
public:
    /// Builds the program and buffers (the context must be current); false, with the reason logged, if the
    /// program does not build; the overlay is then left out and the scene still draws.
    bool Create();
    /// Frees the GL objects (the context must be current).
    void Release();
    /// Draws `lines` with the frame's camera, without depth test, so they show through the scene.
    void Draw(const RenderFrame& frame, const std::vector<DebugLine>& lines);

private:
    struct Vertex {
        float position[3];
        float color[4];
    };

    GLShaderProgram _program;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    size_t _bufferCapacity = 0;
    std::vector<Vertex> _vertices;
};

} // namespace eng
