/*
 * Draws a finished RenderFrame with OpenGL. Draw clears the screen, renders the camera's scene
 * (sky, meshes, sprites, particles, debug lines), then the extra views in their rectangles, and
 * lays the overlay on top. Textures and mesh buffers come from caches, while sprites, particles,
 * overlay and view backdrops share one quad batch and one shader program. The passes share
 * OpenGL's global state, so each sets the depth, cull and blend modes it relies on. Initialise has
 * to succeed before Draw does anything, and Release undoes it.
 */
#include "platform/GLBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "mesh/Mesh.h"
#include "platform/GLHeaders.h"
#include "render/DebugDraw.h"
#include "render/Material.h"
#include "render/SurfaceShading.h"
#include "render/Texture.h"

namespace eng {

namespace {

// Dead textures and meshes are looked for now and then, not every frame: it walks every cached copy.
constexpr uint64_t PruneInterval = 120;

// Like the helpers below, this writes to the program in use, so program.Use() has to come first.
// The matrix is sent untransposed, in column-major order.
void SetMatrix(GLShaderProgram& program, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, m.m);
}

void SetColor(GLShaderProgram& program, const char* name, const Color& c) {
    glUniform4f(program.Uniform(name), c.r, c.g, c.b, c.a);
}

void SetRgb(GLShaderProgram& program, const char* name, const Color& c) {
    glUniform3f(program.Uniform(name), c.r, c.g, c.b);
}

void SetVector(GLShaderProgram& program, const char* name, const Vector3& v) {
    glUniform3f(program.Uniform(name), v.x, v.y, v.z);
}

// The inverse transpose of the model's upper 3x3 part carries normals correctly under non-uniform scale.
void SetNormalMatrix(GLShaderProgram& program, const Matrix4x4& model) {
    const Matrix4x4 n = model.Inverse().Transpose();
    // Four floats make a column, so indices 3, 7 and 11 and the whole last column are left out.
    const float m3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
    glUniformMatrix3fv(program.Uniform("u_NormalMatrix"), 1, GL_FALSE, m3);
}

GLQuadBatch::Corner MakeCorner(Vector3 position, float u, float v, const Color& color) {
    return {position, Vector2(u, v), color};
}

struct PixelBox {
    int x, y, width, height;
};

// A view's rectangle in whole pixels; an empty one is the whole screen.
PixelBox ViewportOf(const RenderFrame& frame) {
    const Rect& r = frame.viewport;
    // The negated tests count a NaN size as empty too.
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return {0, 0, frame.screenWidth, frame.screenHeight};
    const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
    // The edges are rounded, not the size, so views that touch share a pixel edge: x 10.4 and
    // width 10.4 give 10 to 21, and a neighbour starting at 20.8 begins at 21. The minimum of 1
    // keeps a sliver from vanishing.
    return {x, y, std::max(1, static_cast<int>(std::lround(r.x + r.width)) - x),
            std::max(1, static_cast<int>(std::lround(r.y + r.height)) - y)};
}

} // namespace

GLBackend::~GLBackend() {
    // Deleting OpenGL objects needs a current context; if the window's context has already gone,
    // no call is made.
    if (SDL_GL_GetCurrentContext()) Release();
}

bool GLBackend::Initialise() {
    if (_initialised) return true;
    if (!_shaders.Build()) {
        // Drops whatever was built before the failure. The flag stays false, so Draw does nothing
        // and a later call may try again.
        _shaders.Release();
        return false;
    }
    _quads.Create();
    // Without its program the debug overlay is left out; the game itself still draws.
    if (!_debugLines.Create()) Log::Warning("GLBackend: the debug-line overlay is not available");
    // The skybox has no vertex data, but a core profile still demands a bound vertex array for
    // drawing.
    glGenVertexArrays(1, &_emptyVertexArray);
    _initialised = true;
    return true;
}

void GLBackend::Release() {
    if (!_initialised) return;
    _shaders.Release();
    _textures.Release();
    _meshes.Release();
    _quads.Release();
    _debugLines.Release();
    glDeleteVertexArrays(1, &_emptyVertexArray);
    _emptyVertexArray = 0;
    _initialised = false;
}

unsigned GLBackend::TextureOrWhite(const Texture* texture) {
    // A missing texture becomes the white one, so callers have a texture to bind in either case.
    return texture ? _textures.Get(*texture) : _textures.White();
}

void GLBackend::Draw(const RenderFrame& frame) {
    if (!_initialised) return;
    ++_frames;
    // The counter has already gone up, so the first search comes at frame 120, then at 240 and so
    // on.
    if (_frames % PruneInterval == 0) {
        _textures.PruneDestroyed();
        _meshes.PruneDestroyed();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    // glClear obeys the depth mask, and DrawSkybox can leave it off at the end of a frame; without
    // this line the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (frame.hasCamera) {
        const PixelBox box = ViewportOf(frame);
        glViewport(box.x, box.y, box.width, box.height);
        // The sky lies behind everything: drawn after the opaque meshes it is shaded only where none covers it,
        // unless a blended mesh needs it behind itself first.
        const bool skyFirst = frame.hasSkybox && AnyBlended(frame);
        if (skyFirst) DrawSkybox(frame);
        DrawMeshes(frame);
        if (frame.hasSkybox && !skyFirst) DrawSkybox(frame);
        // Sprites and particles write no depth, so a sky drawn after them would paint over them
        // wherever no mesh stands behind.
        DrawSprites(frame);
        DrawParticles(frame);
        if (DebugDraw::Enabled()) _debugLines.Draw(frame, DebugDraw::Pending());
    }
    for (const RenderFrame& view : frame.views)
        DrawView(view);
    // The camera and the views have narrowed the viewport; the overlay is laid out in pixels of
    // the whole screen.
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    DrawOverlay(frame);
    glBindVertexArray(0);
    CheckErrors();
}

bool GLBackend::AnyBlended(const RenderFrame& frame) {
    // A draw without a material does not count, since DrawMeshes skips it. The alpha test has to
    // match the one that turns blending on there.
    return std::any_of(frame.meshes.begin(), frame.meshes.end(),
                       [](const MeshDraw& draw) { return draw.material && draw.material->color.a < 1.0f; });
}

void GLBackend::DrawSkybox(const RenderFrame& frame) {
    GLShaderProgram& program = _shaders.Skybox();
    if (!program.IsValid()) return;
    // At the far plane, where the cleared depth is: it passes wherever nothing was drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The mask stays off on return; DrawMeshes turns it on again for itself.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program.Use();
    // The inverse leads from clip space back to world space. It depends on the camera, so it is
    // worked out anew for each sky.
    SetMatrix(program, "u_InverseViewProjection", (frame.projection * frame.view).Inverse());
    SetColor(program, "_TopColor", frame.skyTop);
    SetColor(program, "_HorizonColor", frame.skyHorizon);
    SetColor(program, "_BottomColor", frame.skyBottom);
    glBindVertexArray(_emptyVertexArray);
    // No buffer feeds these three vertices, so the vertex shader has to make their positions from
    // the vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

ShaderKind GLBackend::DrawnShader(const Material& material) {
    if (material.Shader() != ShaderKind::Surface) return material.Shader();
    // A surface whose displacement map is blank neither moves nor takes paint, and then looks exactly as the lit
    // shader draws it; that one skips the map's five reads a pixel (most of a frame's cost under software GL).
    const Texture* map = material.GetTexture(Material::DisplacementMapId());
    // Worked out once. The shortcut holds only while a displacement of 0 gives exactly no paint;
    // if PaintAmount changes so that it does, surfaces keep their own shader.
    static const bool blankIsUnpainted = SurfaceShading::PaintAmount(0.0f) == 0.0f;
    // A missing map counts as blank, in line with the zero texture DrawMeshes binds for it.
    if (blankIsUnpainted && (!map || _textures.IsBlank(*map))) return ShaderKind::Lit;
    return ShaderKind::Surface;
}

// Draws the list in its given order, without sorting. Blended meshes write depth as well, so one
// drawn early hides any later mesh behind it instead of showing it through.
void GLBackend::DrawMeshes(const RenderFrame& frame) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Triangles run clockwise as seen from the front; the view's z flip leaves them clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    static const int glossinessId = Material::PropertyToId("_Glossiness");
    // Starts empty on every call, so the first mesh of each view uploads that view's own camera
    // and light even if its program was the last one used.
    GLShaderProgram* current = nullptr;
    for (const MeshDraw& draw : frame.meshes) {
        if (!draw.mesh || !draw.material || draw.mesh->TriangleCount() == 0) continue;
        const Material& material = *draw.material;
        GLShaderProgram& program = _shaders.MeshProgram(DrawnShader(material));
        if (!program.IsValid()) continue;
        // Uniform values stay with their program, so those shared by the whole frame are sent only
        // when the program changes. Meshes grouped by shader save uploads.
        if (&program != current) {
            program.Use();
            SetMatrix(program, "u_View", frame.view);
            SetMatrix(program, "u_Projection", frame.projection);
            SetVector(program, "u_LightDirection", frame.lightDirection);
            SetRgb(program, "u_LightColor", frame.lightColor);
            SetRgb(program, "u_Ambient", frame.ambientLight);
            SetVector(program, "u_CameraPosition", frame.cameraPosition);
            // The samplers take texture unit numbers, which have to match the units made active
            // below: 0 for the main texture, 1 for the displacement map.
            glUniform1i(program.Uniform("_MainTex"), 0);
            glUniform1i(program.Uniform("_DisplacementMap"), 1);
            current = &program;
        }
        SetMatrix(program, "u_Model", draw.model);
        SetNormalMatrix(program, draw.model);
        SetColor(program, "_Color", material.color);
        glUniform1f(program.Uniform("_Glossiness"), material.GetFloat(glossinessId));

        // A surface mesh leaves unit 1 active, so unit 0 is chosen again for each mesh.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureOrWhite(material.MainTexture()));
        // Asks for the program in use, not the material's shader, because DrawnShader may have
        // swapped a surface for the lit one.
        if (&program == &_shaders.MeshProgram(ShaderKind::Surface)) {
            SetColor(program, "_PaintColor", SurfaceShading::PaintColor(material));
            glActiveTexture(GL_TEXTURE1);
            const Texture* map = material.GetTexture(Material::DisplacementMapId());
            glBindTexture(GL_TEXTURE_2D, map ? _textures.Get(*map) : _textures.Zero());
        }

        if (material.color.a < 1.0f)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // The vertex array remembers its index buffer, so the null pointer below means offset 0 in
        // that buffer.
        const GLMeshCache::Buffers buffers = _meshes.Get(*draw.mesh);
        glBindVertexArray(buffers.vertexArray);
        glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // The quad passes bind their textures on unit 0.
    glActiveTexture(GL_TEXTURE0);
}

// The callers check that the quad program is valid beforehand and turn depth writes back on after
// their flush.
void GLBackend::BeginWorldQuads(const RenderFrame& frame) {
    // Sprites and particles are blended over the scene: depth-tested, without writing depth, seen from both sides.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLShaderProgram& program = _shaders.Quads();
    program.Use();
    SetMatrix(program, "u_ViewProjection", frame.projection * frame.view);
    glUniform1i(program.Uniform("_MainTex"), 0);
}

void GLBackend::DrawSprites(const RenderFrame& frame) {
    if (frame.sprites.empty() || !_shaders.Quads().IsValid()) return;
    BeginWorldQuads(frame);
    for (const SpriteDraw& sprite : frame.sprites) {
        const Color color = sprite.material ? sprite.color * sprite.material->color : sprite.color;
        const Rect& uv = sprite.uv;
        const Matrix4x4& m = sprite.model;
        glActiveTexture(GL_TEXTURE0);
        // The sprite is the unit square from (0, 0) to (1, 1) in model space, so size and pivot
        // have to be in the model matrix.
        _quads.Add(TextureOrWhite(sprite.texture), MakeCorner(m.MultiplyPoint3x4({0, 0, 0}), uv.x, uv.y, color),
                   MakeCorner(m.MultiplyPoint3x4({1, 0, 0}), uv.x + uv.width, uv.y, color),
                   MakeCorner(m.MultiplyPoint3x4({1, 1, 0}), uv.x + uv.width, uv.y + uv.height, color),
                   MakeCorner(m.MultiplyPoint3x4({0, 1, 0}), uv.x, uv.y + uv.height, color));
    }
    // The batch has to be flushed before the mask changes, or the remaining quads would write
    // depth.
    _quads.Flush();
    glDepthMask(GL_TRUE);
}

void GLBackend::DrawParticles(const RenderFrame& frame) {
    if (frame.particles.empty() || !_shaders.Quads().IsValid()) return;
    BeginWorldQuads(frame);
    for (const ParticleDraw& system : frame.particles) {
        const Texture* texture = system.material ? system.material->MainTexture() : nullptr;
        // The system's own shape wins over the material's main texture.
        if (system.shape) texture = system.shape;
        const Color tint = system.material ? system.material->color : Color::White();
        glActiveTexture(GL_TEXTURE0);
        const unsigned name = TextureOrWhite(texture);
        for (const Billboard& b : system.billboards) {
            // Half the size goes each way from the centre: size 2 reaches 1 unit left and 1 right.
            // The camera's axes turn the quad to face the view.
            const Vector3 right = frame.cameraRight * (b.size * 0.5f);
            const Vector3 up = frame.cameraUp * (b.size * 0.5f);
            const Color color = b.color * tint;
            _quads.Add(name, MakeCorner(b.position - right - up, 0, 0, color),
                       MakeCorner(b.position + right - up, 1, 0, color),
                       MakeCorner(b.position + right + up, 1, 1, color),
                       MakeCorner(b.position - right + up, 0, 1, color));
        }
    }
    _quads.Flush();
    glDepthMask(GL_TRUE);
}

void GLBackend::DrawOverlay(const RenderFrame& frame) {
    if (frame.overlay.empty() || !_shaders.Quads().IsValid()) return;
    // Nothing is depth-tested here, so later quads in the list cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLShaderProgram& program = _shaders.Quads();
    program.Use();
    // One unit is one pixel with the origin at the bottom left: on a screen 1280 wide, x 640 falls
    // in the middle.
    const Matrix4x4 pixels = Matrix4x4::Orthographic(0.0f, static_cast<float>(frame.screenWidth), 0.0f,
                                                     static_cast<float>(frame.screenHeight), -1.0f, 1.0f);
    SetMatrix(program, "u_ViewProjection", pixels);
    glUniform1i(program.Uniform("_MainTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    for (const Quad2D& quad : frame.overlay) {
        // Blended at alpha 0 a quad leaves every pixel as it was (the faded-out fade still covers the screen).
        if (!(quad.color.a > 0.0f)) continue;
        const Rect& r = quad.rect;
        const Rect& uv = quad.uv;
        _quads.Add(TextureOrWhite(quad.texture), MakeCorner({r.x, r.y, 0}, uv.x, uv.y, quad.color),
                   MakeCorner({r.x + r.width, r.y, 0}, uv.x + uv.width, uv.y, quad.color),
                   MakeCorner({r.x + r.width, r.y + r.height, 0}, uv.x + uv.width, uv.y + uv.height, quad.color),
                   MakeCorner({r.x, r.y + r.height, 0}, uv.x, uv.y + uv.height, quad.color));
    }
    _quads.Flush();
}

void GLBackend::DrawView(const RenderFrame& view) {
    const PixelBox box = ViewportOf(view);
    glViewport(box.x, box.y, box.width, box.height);
    // The view's own depth, and its backdrop, stay inside its rectangle.
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport; only the scissor box keeps the depth clear below from wiping
    // the whole screen.
    glScissor(box.x, box.y, box.width, box.height);
    // The backdrop is a blended quad because a clear would replace the colour outright. At alpha
    // 0.5 the scene behind shows half through, and at 0 it is left untouched.
    if (view.clearColor.a > 0.0f && _shaders.Quads().IsValid()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GLShaderProgram& program = _shaders.Quads();
        program.Use();
        // Maps the unit square onto the whole viewport, whatever its size in pixels.
        SetMatrix(program, "u_ViewProjection", Matrix4x4::Orthographic(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
        glUniform1i(program.Uniform("_MainTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        const Color& c = view.clearColor;
        _quads.Add(_textures.White(), MakeCorner({0, 0, 0}, 0, 0, c), MakeCorner({1, 0, 0}, 1, 0, c),
                   MakeCorner({1, 1, 0}, 1, 1, c), MakeCorner({0, 1, 0}, 0, 1, c));
        _quads.Flush();
    }
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (view.hasCamera) {
        DrawMeshes(view);
        DrawSprites(view);
        DrawParticles(view);
    }
    // Left on, the scissor would cut the overlay and the next frame's clear down to this
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
}

void GLBackend::CheckErrors() {
    // One call returns a single error and clears it, so the loop runs until none is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        // Each kind of error is reported once: a broken state would otherwise flood the log every frame.
        if (_reportedErrors.insert(error).second)
            Log::Error(Format(
                "GLBackend: OpenGL reported error 0x{0} while drawing frame {1}",
                [error] {
                    char text[16];
                    // Four hex digits, as in the OpenGL headers: 1282, GL_INVALID_OPERATION,
                    // becomes 0502.
                    std::snprintf(text, sizeof text, "%04X", error);
                    return std::string(text);
                }(),
                _frames));
    }
}

} // namespace eng
