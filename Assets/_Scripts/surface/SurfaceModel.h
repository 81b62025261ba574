#pragma once

#include <memory>
#include <string>

#include "core/Behaviour.h"
#include "data/TypeRegistry.h"
#include "math/Vector3.h"
#include "mesh/Mesh.h"
#include "surface/EvenMesh.h"

namespace SurfaceDeformation {

/// Gives its scene object's mesh filter a model of even vertex density, built when the object is created from
/// the fields below (see EvenMesh), so a level file names its model in a line instead of carrying its vertices.
/// It must come before the components that take the filter's mesh when they are created (the collider, the
/// deformable mesh, the paintable model).
class SurfaceModel : public eng::Behaviour {
public:
    /// "sphere", "blob", "capsule", "cylinder", "torus" or "roundedbox".
    std::string shape = "sphere";
    /// The overall size along x, y and z (see ShapeRecipe).
    eng::Vector3 size{3.2f, 3.2f, 3.2f};
    /// Radius of rounded edges (rounded box, cylinder).
    float rounding = 0.5f;
    /// The edge length aimed at.
    float spacing = 0.06f;
    /// A blob's swellings.
    float bumpiness = 0.2f;
    int bumps = 6;
    int seed = 1;

    /// The recipe the fields describe.
    ShapeRecipe Recipe() const;
    /// The mesh built at creation (null before, or when the fields could not be built).
    eng::Mesh* Built() const { return _mesh.get(); }

    /// Builds the mesh and hands it to the mesh filter; a recipe that cannot be built is reported once, naming
    /// the object, and the filter keeps what it had.
    void OnCreate() override;

    static void Reflect(eng::TypeBuilder<SurfaceModel>& type);

private:
    std::unique_ptr<eng::Mesh> _mesh;
};

} // namespace SurfaceDeformation
