#pragma once

#include <memory>
#include <string>

#include "math/Vector3.h"
#include "mesh/Mesh.h"

namespace SurfaceDeformation {

/// What a model of even vertex density is: its kind, its size and the edge length its triangles aim at.
struct ShapeRecipe {
    /// "sphere", "blob", "capsule", "cylinder", "torus" or "roundedbox".
    std::string shape = "sphere";
    /// The overall size along x, y and z. A sphere and a blob use x as the diameter; a capsule and a cylinder x as
    /// the diameter and y as the length; a torus x as the outer diameter and y as the tube's thickness.
    eng::Vector3 size{3.2f, 3.2f, 3.2f};
    /// Radius of a rounded box's and a cylinder's rounded edges.
    float rounding = 0.5f;
    /// The edge length the triangles aim at, in the model's units.
    float spacing = 0.06f;
    /// A blob's swellings: how far they reach (a share of the radius), how many, and which.
    float bumpiness = 0.2f;
    int bumps = 6;
    int seed = 1;
};

/// Builds models whose vertices lie about equally far apart everywhere, so the share of vertices a tool passes
/// over is the share of the surface it covered. Shapes round the y axis are laid out in rings whose vertex count
/// follows the ring's length (no crowded poles); a rounded box is six even grids bent round its edges. Every
/// model has texture coordinates, smooth outward normals and faces that front outward; vertices on a texture seam
/// are repeated with the same position.
class EvenMesh {
public:
    /// The mesh of `recipe`, or null with the reason in `error` when the recipe cannot be built.
    static std::unique_ptr<eng::Mesh> Build(const ShapeRecipe& recipe, std::string& error);
    /// Most vertices a model may have.
    static constexpr int MaxVertices = 200000;
};

} // namespace SurfaceDeformation
