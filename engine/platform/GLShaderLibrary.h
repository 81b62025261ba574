#pragma once

#include "platform/GLShaderProgram.h"
#include "render/ShaderKind.h"

namespace eng {

/// The GL programs behind the engine's built-in shaders. Meshes draw with the unlit, lit or surface program (a
/// mesh material of another kind falls back to unlit); sprites, particles and the overlay share the quad program,
/// which draws coloured, textured vertices; the skybox draws a gradient behind everything.
class GLShaderLibrary {
public:
    /// Vertex slots of the quad program: position (xyz), texture coordinate, colour.
    static constexpr unsigned QuadPositionSlot = 0, QuadUvSlot = 1, QuadColorSlot = 2;

    /// Compiles every program; false (with the driver's messages logged) if any fails.
    bool Build();
    /// The program for drawing a mesh with a material of `kind`.
    GLShaderProgram& MeshProgram(ShaderKind kind);
    /// The program for coloured, textured quads (sprites, particles, the overlay).
    GLShaderProgram& Quads() { return _quads; }
    /// The skybox gradient program (drawn as one full-screen triangle).
    GLShaderProgram& Skybox() { return _skybox; }
    /// Deletes the programs (the context must be current).
    void Release();

private:
    GLShaderProgram _unlit;
    GLShaderProgram _lit;
    GLShaderProgram _surface;
    GLShaderProgram _quads;
    GLShaderProgram _skybox;
};

} // namespace eng
