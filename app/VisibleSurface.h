#pragma once

#include <cstdint>
#include <vector>

#include "VertexTexels.h"
#include "math/Matrix4x4.h"
#include "math/Vector3.h"
#include "paint/TriangleTree.h"

namespace eng {
class Mesh;
class Texture;
} // namespace eng

namespace app {

/// A model's surface where it is drawn (each vertex moved to the world, then by its material's displacement map as
/// the shader moves it), kept between looks: a look finds the vertices that moved or whose texels changed since
/// the last one, places only those again and refits the triangle hierarchy around them, so asking how near a
/// point is to the surface costs what the answer touches, not the whole mesh.
class VisibleSurface {
public:
    /// Brings the surface up to date with `mesh` at `model` displaced by `map` (null: none).
    void Update(const eng::Mesh& mesh, const eng::Matrix4x4& model, const eng::Texture* map);
    /// The distance from `point` (world space) to the nearest drawn triangle whose corners all rest (in mesh space,
    /// before displacement) within `localReach` of `local`, and no farther than `reach`; `reach` when none is.
    float Distance(const eng::Mesh& mesh, eng::Vector3 point, eng::Vector3 local, float localReach, float reach);
    /// Forgets the surface (the next Update places every vertex).
    void Clear();

    /// Vertex i as drawn, in world space (after Update).
    const std::vector<eng::Vector3>& Placed() const { return _placed; }

private:
    void PlaceAll(const eng::Mesh& mesh);
    eng::Vector3 Place(const eng::Mesh& mesh, size_t i) const;

    const eng::Mesh* _mesh = nullptr;
    uint64_t _layout = 0;
    eng::Matrix4x4 _model = eng::Matrix4x4::Identity();
    const eng::Texture* _map = nullptr;
    uint64_t _mapVersion = 0;
    uint64_t _meshVersion = 0;
    bool _built = false;
    // The mesh's positions at the last look, the map's offsets there, and the drawn positions.
    std::vector<eng::Vector3> _rest;
    std::vector<eng::Vector3> _offset;
    std::vector<eng::Vector3> _placed;
    eng::TriangleTree _tree;
    VertexTexels _texels;
    std::vector<uint32_t> _changed;
    std::vector<int> _found;
};

} // namespace app
