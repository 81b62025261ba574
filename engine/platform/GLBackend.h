#pragma once

#include <cstdint>
#include <set>

#include "platform/GLDebugLines.h"
#include "platform/GLMeshCache.h"
#include "platform/GLQuadBatch.h"
#include "platform/GLShaderLibrary.h"
#include "platform/GLTextureCache.h"
#include "render/RenderBackend.h"
#include "render/RenderFrame.h"

namespace eng {

/// Draws the render module's frames with OpenGL 3.3 core into the window's back buffer: skybox gradient, meshes
/// with the unlit, lit and surface shaders, sprites, particle billboards, the debug lines while that overlay is
/// on, then the 2D overlay. Textures and meshes
/// are copied to the card on first use and refreshed when their version changes.
class GLBackend : public RenderBackend {
public:
    /// Needs the window's GL context to be current for its whole life.
    GLBackend() = default;
    /// Frees the GL objects if the context is still current (the context frees them anyway when it goes).
    ~GLBackend() override;

    /// Builds the shaders and buffers; false (with the reasons logged) if a shader does not compile.
    bool Initialise();
    /// Draws one frame.
    void Draw(const RenderFrame& frame) override;
    /// Frees every GL object (the context must be current).
    void Release();

    /// Number of textures and meshes with a copy on the card (diagnostics).
    size_t TextureCount() const { return _textures.Count(); }
    size_t MeshCount() const { return _meshes.Count(); }

private:
    void DrawSkybox(const RenderFrame& frame);
    void DrawMeshes(const RenderFrame& frame);
    // Whether a mesh of `frame` is drawn blended over what lies behind it.
    static bool AnyBlended(const RenderFrame& frame);
    // The program `material` is drawn with: its own, or the lit one for a surface that would look the same.
    ShaderKind DrawnShader(const Material& material);
    void BeginWorldQuads(const RenderFrame& frame);
    void DrawSprites(const RenderFrame& frame);
    void DrawParticles(const RenderFrame& frame);
    void DrawOverlay(const RenderFrame& frame);
    void DrawView(const RenderFrame& view);
    unsigned TextureOrWhite(const Texture* texture);
    void CheckErrors();

    GLShaderLibrary _shaders;
    GLTextureCache _textures;
    GLMeshCache _meshes;
    GLQuadBatch _quads;
    GLDebugLines _debugLines;
    unsigned _emptyVertexArray = 0;
    bool _initialised = false;
    uint64_t _frames = 0;
    std::set<unsigned> _reportedErrors;
};

} // namespace eng
