#pragma once

#include <vector>

#include "math/Matrix4x4.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace eng {

class Mesh;
class Material;
class Texture;

/// What the surface shader does to vertices, on the CPU: each vertex moves, in world space, by the red, green and
/// blue of the material's _DisplacementMap sampled (bilinear, clamped) at the vertex's texture coordinate. The
/// OpenGL shader computes the same; tests and tools use this to see the painted shape.
class SurfaceShading {
public:
    /// The world offset `map` gives a vertex at `uv`.
    static Vector3 Displacement(const Texture& map, Vector2 uv);
    /// Every vertex of `mesh` in world space after `model` and the displacement of `material` (no map: none).
    static std::vector<Vector3> DisplacedWorldVertices(const Mesh& mesh, const Material& material,
                                                       const Matrix4x4& model);
};

} // namespace eng
