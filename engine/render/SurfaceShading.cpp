/*
 * Works out, without keeping any state, what a displacement map does to a surface: its alpha
 * blends paint into the albedo and its colour channels shift vertices. MeetDisplaced takes a
 * triangle already hit in its resting shape and moves the hit onto the displaced one, using the
 * same offsets as DisplacedWorldVertices.
 */
#include "render/SurfaceShading.h"

#include <algorithm>
#include <cmath>

#include "mesh/Mesh.h"
#include "render/Material.h"
#include "render/Texture.h"

namespace eng {

// The comparisons are arranged so that a NaN alpha becomes 0 and shows no paint.
float SurfaceShading::PaintAmount(float alpha) {
    // GLSL's smoothstep of the clamped alpha.
    const float a = alpha > 0.0f ? (alpha < 1.0f ? alpha : 1.0f) : 0.0f;
    // With the edges at 0.1 and 0.6, alpha 0.35 gives t = 0.5 and a result of 0.5, while alpha 0.2
    // gives t = 0.2 and only 0.104.
    float t = (a - PaintEdgeFrom) / (PaintEdgeTo - PaintEdgeFrom);
    t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    return t * t * (3.0f - 2.0f * t);
}

Color SurfaceShading::Tinted(const Color& albedo, const Color& paint, float alpha) {
    const float k = PaintAmount(alpha) * paint.a;
    return Color(albedo.r + (paint.r - albedo.r) * k, albedo.g + (paint.g - albedo.g) * k,
                 albedo.b + (paint.b - albedo.b) * k, albedo.a);
}

Color SurfaceShading::PaintColor(const Material& material) {
    const int id = Material::PaintColorId();
    return material.HasColor(id) ? material.GetColor(id) : Color(0.0f, 0.0f, 0.0f, 0.0f);
}

Vector3 SurfaceShading::Displacement(const Texture& map, Vector2 uv) {
    const Color c = map.Sample(uv);
    return Vector3(c.r, c.g, c.b);
}

bool SurfaceShading::Displaces(const Material& material) {
    return material.Shader() == ShaderKind::Surface && material.GetTexture(Material::DisplacementMapId()) != nullptr;
}

bool SurfaceShading::MeetDisplaced(const Mesh& mesh, const Material& material, const Matrix4x4& model, int triangle,
                                   Vector3 origin, Vector3 direction, Vector3& point, Vector3& normal) {
    const Texture* map =
        material.Shader() == ShaderKind::Surface ? material.GetTexture(Material::DisplacementMapId()) : nullptr;
    if (!map || triangle < 0 || triangle >= mesh.TriangleCount()) return false;
    const auto& vertices = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    // Without one coordinate per vertex, all corners sample the map at (0, 0) and so move by the
    // same offset.
    const bool haveUvs = uvs.size() == vertices.size();
    Vector3 rest[3], corner[3];
    float farthest = 0.0f;
    for (size_t k = 0; k < 3; ++k) {
        const auto v = static_cast<size_t>(mesh.Triangles()[3 * static_cast<size_t>(triangle) + k]);
        const Vector3 offset = Displacement(*map, haveUvs ? uvs[v] : Vector2(0.0f, 0.0f));
        rest[k] = model.MultiplyPoint3x4(vertices[v]);
        corner[k] = rest[k] + offset;
        farthest = std::max(farthest, offset.Magnitude());
    }
    // Where the ray meets the plane through a, b, c (false when it runs along it: a plane seen edge-on, or a
    // triangle the paint collapsed, says nothing about where the ray meets it).
    auto meet = [&](const Vector3* p, Vector3& at, Vector3& n) {
        n = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
        const float across = Vector3::Dot(n, direction);
        // Both lengths are factored in, so the limit depends on the angle and not on the
        // triangle's size. A zero normal or a NaN fails the comparison too and is rejected.
        if (!(std::fabs(across) > 1e-6f * n.Magnitude() * direction.Magnitude())) return false;
        at = origin + direction * (Vector3::Dot(n, p[0] - origin) / across);
        return true;
    };
    Vector3 restPoint, restNormal, n;
    // meet returns before it writes the point, so the caller's value survives a failure.
    if (!meet(corner, point, n)) return false;
    // A steep displaced plane can be met far from the triangle; the shown surface lies no farther from the resting
    // one than the triangle's corners were moved.
    if (meet(rest, restPoint, restNormal) && (point - restPoint).Magnitude() > 2.0f * farthest + 1e-4f) {
        // If the corners moved by at most 0.1, a hit more than 0.2001 from the resting one is
        // replaced by it. When the ray runs along the resting plane there is nothing to compare
        // with and the displaced hit stands.
        point = restPoint;
        n = restNormal;
    }
    // Computed afresh because n may now be the resting normal. A positive value means n points
    // along the ray, so it is turned round to face the origin.
    const float across = Vector3::Dot(n, direction);
    n = n.Normalized();
    normal = across > 0.0f ? -n : n;
    return true;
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
        // Added after the model matrix, so the object's rotation and scale do not alter the
        // offset.
        if (map) world = world + Displacement(*map, haveUvs ? uvs[i] : Vector2(0.0f, 0.0f));
        out.push_back(world);
    }
    return out;
}

} // namespace eng
