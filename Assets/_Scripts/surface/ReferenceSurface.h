#pragma once

#include <vector>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "math/Vector3.h"
#include "mesh/Mesh.h"
#include "render/Texture2D.h"

namespace SurfaceDeformation {

/// A level's reference points made at load from a stored surface: the model on the same object (its mesh
/// filter's mesh as created) lifted along its normals by `height` times the relief picture's red channel at
/// each point's texture coordinate. Points lie at every vertex and every edge's middle, so they cover the whole
/// model about four times as densely as its vertices; where the relief is 0 they lie on the model itself.
class ReferenceSurface : public eng::Behaviour {
public:
    /// The relief in the model's texture space: red 0 is the model's own surface, red 1 lies `height` above it.
    eng::Ref<eng::Texture2D> reliefMap;
    /// How far the relief lifts the surface at red 1, in the model's units (negative presses it in).
    float height = 0.2f;

    /// The points in the object's local space.
    const std::vector<eng::Vector3>& LocalPoints() const { return _points; }
    /// The points in world space, where the object stands now.
    std::vector<eng::Vector3> WorldPoints() const;
    /// Makes the points from `mesh` and the relief (what creation does).
    void Make(const eng::Mesh& mesh) { _points = PointsOf(mesh, reliefMap.Get(), height); }
    /// The points a reference surface makes from `mesh`, `relief` (may be null: no relief) and `height`.
    static std::vector<eng::Vector3> PointsOf(const eng::Mesh& mesh, const eng::Texture2D* relief, float height);

    /// Makes the points from the mesh filter's mesh; without one there are none (reported, naming the object).
    void OnCreate() override;

    static void Reflect(eng::TypeBuilder<ReferenceSurface>& type);

private:
    std::vector<eng::Vector3> _points;
};

} // namespace SurfaceDeformation
