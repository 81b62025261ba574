/*
 * Builds a displacement map for the mesh on the same object and hands it to the renderer's
 * material. OnStart works in two passes: it first draws the mesh's triangles into texture space to
 * learn the normal at each texel, then turns each normal into an offset along itself, high near
 * one of the evenly spread bump centres. The work is done once at the start, so later changes to
 * the reflected fields do not alter the map.
 */
#include "SurfaceBumps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "mesh/MeshFilter.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"

namespace app {

using namespace eng;

namespace {

// Evenly spread directions (a golden-angle spiral from pole to pole).
std::vector<Vector3> SpreadDirections(int count) {
    // Equal steps in y cut a sphere into bands of equal area, which keeps the directions from
    // crowding at the poles. For a count of 4 the heights are 0.75, 0.25, -0.25 and -0.75; the
    // half step keeps the first and last off the poles themselves. A count of 0 gives an empty
    // list.
    std::vector<Vector3> directions;
    const float golden = 2.39996323f;
    for (int i = 0; i < count; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float angle = golden * static_cast<float>(i);
        directions.emplace_back(ring * std::cos(angle), y, ring * std::sin(angle));
    }
    return directions;
}

} // namespace

void SurfaceBumps::Register() {
    TypeRegistry::Register<SurfaceBumps>(
        "Demo::SurfaceBumps",
        "Demo component: a float displacement map on its renderer's material pushes round bumps out of the mesh.");
}

void SurfaceBumps::Reflect(TypeBuilder<SurfaceBumps>& type) {
    type.Field("amplitude", &SurfaceBumps::amplitude)
        .Field("bumpCount", &SurfaceBumps::bumpCount)
        .Field("sharpness", &SurfaceBumps::sharpness)
        .Field("resolution", &SurfaceBumps::resolution);
}

void SurfaceBumps::OnStart() {
    auto* filter = GetComponent<MeshFilter>();
    auto* renderer = GetComponent<MeshRenderer>();
    const Mesh* mesh = filter ? filter->GetMeshIfAny() : nullptr;
    // The triangle indices below are used for uvs and normals alike, so both lists must be as long
    // as the vertex list.
    if (!mesh || !renderer || mesh->UVs().size() != mesh->Vertices().size() ||
        mesh->Normals().size() != mesh->Vertices().size()) {
        Log::Warning(Format("SurfaceBumps on '{0}': needs a MeshFilter whose mesh has normals and uvs, and a "
                            "MeshRenderer; nothing to do",
                            GetSceneObject().Path()));
        return;
    }
    // Both limits bound the cost, since each covered texel is measured against every bump: at most
    // 1024 x 1024 texels and 256 bumps.
    const int size = std::clamp(resolution, 4, 1024);
    const auto& uvs = mesh->UVs();
    const auto& normals = mesh->Normals();
    const std::vector<Vector3> centres = SpreadDirections(std::clamp(bumpCount, 0, 256));

    // Each texel takes the direction the mesh has there: the triangles are drawn into the map in texture space,
    // their vertex normals blended across them, so the map needs no knowledge of how the mesh lays out its uvs.
    std::vector<Vector3> directions(static_cast<size_t>(size) * static_cast<size_t>(size));
    std::vector<bool> covered(directions.size(), false);
    const auto& triangles = mesh->Triangles();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const size_t ia = static_cast<size_t>(triangles[t]), ib = static_cast<size_t>(triangles[t + 1]),
                     ic = static_cast<size_t>(triangles[t + 2]);
        const Vector2 a = uvs[ia] * static_cast<float>(size), b = uvs[ib] * static_cast<float>(size),
                      c = uvs[ic] * static_cast<float>(size);
        // Twice the signed area of the triangle in texels. Its sign follows the winding, and
        // dividing by it makes the weights positive inside for either winding, so mirrored uvs
        // work too. Triangles with next to no area are skipped before that division.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(area) < 1e-9f) continue;
        // The box is cut to the map, so uvs outside 0 to 1 are dropped and not wrapped round.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // The weight of each corner at the texel's centre. For corners (0,0), (4,0) and
                // (0,4) the area is 16, and the centre (1.5, 0.5) gets 0.5, 0.375 and 0.125.
                const float wa = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                const float wb = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                const float wc = 1.0f - wa - wb;
                // The small tolerance keeps rounding from leaving gaps along an edge two triangles
                // share. Where both cover a texel, the later one wins.
                if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
                const size_t index = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
                directions[index] = (normals[ia] * wa + normals[ib] * wb + normals[ic] * wc).Normalized();
                covered[index] = true;
            }
        }
    }

    _map = std::make_unique<Texture2D>(size, size, TextureFormat::RGBAFloat);
    std::vector<Color> texels(directions.size(), Color(0, 0, 0, 0));
    for (size_t i = 0; i < directions.size(); ++i) {
        if (!covered[i]) continue; // outside the mesh's uv layout: no vertex samples there
        const Vector3 n = directions[i];
        float height = 0.0f;
        // Each bump adds 1 at its centre and falls off with the angle from it: with a sharpness of
        // 20, a dot product of 0.9 leaves exp(-2), about 0.14. Overlapping bumps add up, so the
        // height can exceed the amplitude.
        for (const Vector3& c : centres)
            height += std::exp(-(1.0f - Vector3::Dot(n, c)) * sharpness);
        height *= amplitude;
        // The offset is stored as a vector in the mesh's own space, with signed parts, which is
        // why the map has a float format.
        texels[i] = Color(n.x * height, n.y * height, n.z * height, 0.0f);
    }
    _map->SetPixels(texels);
    _map->Apply();
    Material& material = renderer->GetMaterial();
    // Only a warning: the map is set on the material all the same.
    if (material.Shader() != ShaderKind::Surface)
        Log::Warning(Format("SurfaceBumps on '{0}': the material does not draw with the surface shader, so the bumps "
                            "will not show",
                            GetSceneObject().Path()));
    material.SetTexture(Material::DisplacementMapId(), Ref<Texture>(_map.get()));
}

} // namespace app
