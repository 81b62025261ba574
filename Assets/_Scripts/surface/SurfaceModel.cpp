/*
 * Builds a mesh from a recipe as its object is created and gives it to the object's mesh filter.
 * Recipe copies the fields, EvenMesh::Build makes the mesh or fills in an error, and OnCreate
 * hands over the result.
 */
#include "surface/SurfaceModel.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "mesh/MeshFilter.h"

namespace SurfaceDeformation {

ShapeRecipe SurfaceModel::Recipe() const {
    ShapeRecipe recipe;
    recipe.shape = shape;
    recipe.size = size;
    recipe.rounding = rounding;
    recipe.spacing = spacing;
    recipe.bumpiness = bumpiness;
    recipe.bumps = bumps;
    recipe.seed = seed;
    return recipe;
}

void SurfaceModel::OnCreate() {
    std::string error;
    _mesh = EvenMesh::Build(Recipe(), error);
    if (!_mesh) {
        eng::Log::Warning(eng::Format("SurfaceModel on '{0}': {1}; the object keeps the mesh it had",
                                      GetSceneObject().Path(), error));
        return;
    }
    // Reached only with a built mesh, so a failed recipe neither adds a filter nor replaces its
    // mesh. The component keeps ownership through _mesh; the filter receives a Ref.
    eng::MeshFilter* filter = GetComponent<eng::MeshFilter>();
    if (!filter) filter = &GetSceneObject().AddComponent<eng::MeshFilter>();
    filter->SetSharedMesh(eng::Ref<eng::Mesh>(*_mesh));
}

void SurfaceModel::Reflect(eng::TypeBuilder<SurfaceModel>& type) {
    type.Field("shape", &SurfaceModel::shape)
        .Field("size", &SurfaceModel::size)
        .Field("rounding", &SurfaceModel::rounding)
        .Field("spacing", &SurfaceModel::spacing)
        .Field("bumpiness", &SurfaceModel::bumpiness)
        .Field("bumps", &SurfaceModel::bumps)
        .Field("seed", &SurfaceModel::seed);
}

} // namespace SurfaceDeformation
