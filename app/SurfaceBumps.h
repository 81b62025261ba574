#pragma once

#include <memory>

#include "core/Behaviour.h"
#include "render/Texture2D.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace app {

/// Demo component: gives the surface material of its object's renderer a float displacement map that pushes
/// round bumps out of the mesh along its normals, the way painted offsets reshape a level's surface.
class SurfaceBumps : public eng::Behaviour {
public:
    /// Height of the bumps in world units (negative values dent the surface instead).
    float amplitude = 0.3f;
    /// Number of bumps (at most 256), spread evenly over the directions of the mesh.
    int bumpCount = 6;
    /// How sharp each bump is: larger values give narrower bumps.
    float sharpness = 12.0f;
    /// Width and height of the displacement map in texels.
    int resolution = 128;

    void OnStart() override;

    /// Registers the component type ("Demo::SurfaceBumps"); safe to call again.
    static void Register();
    static void Reflect(eng::TypeBuilder<SurfaceBumps>& type);

private:
    std::unique_ptr<eng::Texture2D> _map;
};

} // namespace app
