#pragma once

#include <vector>

#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace eng {

class Mesh;
class Material;
class Texture;

/// What the surface shader does, on the CPU: each vertex moves, in world space, by the red, green and blue of the
/// material's _DisplacementMap sampled (bilinear, clamped) at the vertex's texture coordinate, and the colour of
/// each point takes the material's _PaintColor by how far the map's alpha there marks it as painted. The OpenGL
/// shader computes the same; tests and tools use this to see the painted shape.
class SurfaceShading {
public:
    /// The paint's soft edge: below this alpha a texel shows none of the paint colour...
    static constexpr float PaintEdgeFrom = 0.1f;
    /// ...and from this one on all of it, with a smoothstep between.
    static constexpr float PaintEdgeTo = 0.6f;
    /// How much of the paint colour a texel of the map with alpha `alpha` shows (0 … 1).
    static float PaintAmount(float alpha);
    /// `albedo` as the shader tints it where the map's alpha is `alpha` and the paint colour is `paint` (whose
    /// alpha scales the tint; alpha 0 leaves the albedo as it is).
    static Color Tinted(const Color& albedo, const Color& paint, float alpha);
    /// The paint colour of `material`: its _PaintColor, or none (alpha 0) when it has not got one.
    static Color PaintColor(const Material& material);
    /// The world offset `map` gives a vertex at `uv`.
    static Vector3 Displacement(const Texture& map, Vector2 uv);
    /// Whether `material` moves vertices: the surface shader with a live _DisplacementMap.
    static bool Displaces(const Material& material);
    /// Where a ray that met triangle `triangle` of `mesh` (drawn with `material` and `model`) meets that triangle
    /// as the shader draws it: its corners displaced, the ray met in the displaced triangle's plane, so the point
    /// lies on the ray and on the shown surface (a collider of the resting shape gives the triangle). `normal` is
    /// that triangle's unit normal on the side the ray comes from. False (nothing written) when the material
    /// displaces nothing, the triangle is not one of the mesh's, or the ray runs along the displaced plane.
    static bool MeetDisplaced(const Mesh& mesh, const Material& material, const Matrix4x4& model, int triangle,
                              Vector3 origin, Vector3 direction, Vector3& point, Vector3& normal);
    /// Every vertex of `mesh` in world space after `model` and the displacement of `material` (no map: none).
    static std::vector<Vector3> DisplacedWorldVertices(const Mesh& mesh, const Material& material,
                                                       const Matrix4x4& model);
};

} // namespace eng
