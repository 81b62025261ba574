#include "render/SurfaceShading.h"

#include "mesh/Mesh.h"
#include "render/Material.h"
#include "render/Texture.h"

namespace eng {

Vector3 SurfaceShading::Displacement(const Texture& map, Vector2 uv) {
    const Color c = map.Sample(uv);
    return Vector3(c.r, c.g, c.b);
}

std::vector<Vector3> SurfaceShading::DisplacedWorldVertices(const Mesh& mesh, const Material& material,
                                                            const Matrix4x4& model) {
    const Texture* map = material.GetTexture(Material::DisplacementMapId());
    const auto& vertices = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    const bool haveUvs = uvs.size() == vertices.size();
    std::vector<Vector3> out;
    out.reserve(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vector3 world = model.MultiplyPoint3x4(vertices[i]);
        if (map) world = world + Displacement(*map, haveUvs ? uvs[i] : Vector2(0.0f, 0.0f));
        out.push_back(world);
    }
    return out;
}

} // namespace eng
