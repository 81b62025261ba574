#pragma once

#include <vector>

#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Rect.h"
#include "math/Vector3.h"

namespace eng {

class Mesh;
class Material;
class Texture;

/// One mesh to draw with one material. The pointers stay valid until the Render phase ends.
struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    /// Local to world.
    Matrix4x4 model = Matrix4x4::Identity();
};

/// One sprite quad: the unit square (0, 0)–(1, 1) of the local x-y plane carried to the world by `model`.
struct SpriteDraw {
    const Texture* texture = nullptr;
    /// Texture coordinates of the quad's corners (0, 0) and (1, 1); a negative size mirrors.
    Rect uv = Rect(0, 0, 1, 1);
    Color color = Color::White();
    Matrix4x4 model = Matrix4x4::Identity();
    const Material* material = nullptr;
};

/// One camera-facing square of a particle system.
struct Billboard {
    Vector3 position;
    float size = 0.1f;
    Color color = Color::White();
};

/// The billboards of one particle system and the material they are drawn with.
struct ParticleDraw {
    const Material* material = nullptr;
    /// The billboards' picture when it is not the material's main texture, else null.
    const Texture* shape = nullptr;
    std::vector<Billboard> billboards;
};

/// One 2D overlay quad in screen pixels (origin bottom-left), drawn after the 3D scene in submission order.
struct Quad2D {
    Rect rect;
    Color color = Color::White();
    /// Null: a plain coloured quad.
    const Texture* texture = nullptr;
    /// Texture coordinates of the rectangle's bottom-left (x, y) to top-right (x + width, y + height).
    Rect uv = Rect(0, 0, 1, 1);
};

/// Everything a backend needs to draw one frame, as plain data collected in the Render phase. Draw order: clear
/// to `clearColor` (or the skybox gradient), meshes, sprites (already sorted), particles, the further views, then
/// the overlay.
struct RenderFrame {
    /// Whether a camera was found; without one only the overlay is drawn over `clearColor`.
    bool hasCamera = false;
    Matrix4x4 view = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    Vector3 cameraPosition;
    /// The camera's forward, right and up in world space (billboards face the camera with these).
    Vector3 cameraForward = Vector3::Forward();
    Vector3 cameraRight = Vector3::Right();
    Vector3 cameraUp = Vector3::Up();
    /// Drawable size in pixels.
    int screenWidth = 1;
    int screenHeight = 1;
    /// The part of the screen the camera draws into, in pixels from the bottom-left; empty: the whole screen.
    Rect viewport;

    Color clearColor = Color::Black();
    /// A skybox gradient replaces the clear colour: top at straight up, horizon at the horizon, bottom below.
    bool hasSkybox = false;
    Color skyTop;
    Color skyHorizon;
    Color skyBottom;

    /// The main directional light: the direction it travels in (normalised) and its colour times intensity.
    Vector3 lightDirection = Vector3(0.0f, -1.0f, 0.0f);
    Color lightColor = Color::White();
    Color ambientLight = Color(0.35f, 0.35f, 0.4f, 1.0f);

    std::vector<MeshDraw> meshes;
    std::vector<SpriteDraw> sprites;
    std::vector<ParticleDraw> particles;
    std::vector<Quad2D> overlay;

    /// Further cameras' pictures, drawn after the main one and before the overlay, each into its own viewport:
    /// camera, light and draw lists of their own (no skybox, no overlay, no further views). A view whose
    /// clearColor has alpha 0 is drawn over the main picture; otherwise its rectangle is first filled with it,
    /// blended by its alpha.
    std::vector<RenderFrame> views;
};

} // namespace eng
