/*
 * Measures how closely a level's drawn surface follows its reference shape and how near the feet
 * stay to it. Each measurement begins with a Drawn built from the level, which gathers the mesh,
 * the model matrix and the displacement map. Measure is stateless: it places the vertices in world
 * space once, then takes the shape error, sharp edges and collapsed share from those positions.
 * SampleFeet works over time instead, adding one SurfaceDistance result per call to _feet, from
 * which FeetGap later takes a percentile. Restart must come between levels, or samples of the
 * previous one stay in the figure.
 */
#include "LevelFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "managers/Level.h"
#include "math/Vector2.h"
#include "mesh/Mesh.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/SurfaceShading.h"
#include "render/Texture.h"
#include "surface/DeformableMesh.h"
#include "surface/ReferenceCheck.h"
#include "surface/TargetTree.h"

namespace app {

using eng::Vector2;
using eng::Vector3;

namespace {

// What is drawn of a level's model: its mesh, where it stands, and the displacement map its material applies.
struct Drawn {
    const eng::Mesh* mesh = nullptr;
    const eng::Texture* map = nullptr;
    eng::Matrix4x4 model = eng::Matrix4x4::Identity();

    // Leaves mesh null when the level has no deformable mesh, and map null when there is no
    // renderer or material; callers test mesh before using At.
    explicit Drawn(const Level& level) {
        const SurfaceDeformation::DeformableMesh* deformable = level.deformableMesh.Get();
        if (!deformable) return;
        mesh = deformable->Mesh();
        model = deformable->GetTransform().LocalToWorldMatrix();
        if (const auto* renderer = deformable->GetSceneObject().GetComponent<eng::MeshRenderer>())
            if (const eng::Material* material = renderer->GetMaterialIfAny())
                map = material->GetTexture(eng::Material::DisplacementMapId());
    }
    // Equal counts make UVs()[i] valid for every vertex index.
    bool HasUvs() const { return mesh && mesh->UVs().size() == mesh->Vertices().size(); }
    // Vertex i as the shader places it.
    Vector3 At(size_t i) const {
        // The displacement is added after the model matrix, so it is an offset in world space that
        // the model's scale does not change.
        Vector3 p = model.MultiplyPoint3x4(mesh->Vertices()[i]);
        if (map && HasUvs()) p = p + eng::SurfaceShading::Displacement(*map, mesh->UVs()[i]);
        return p;
    }
};

} // namespace

ShapeFigures LevelFigures::Measure(const Level& level) {
    ShapeFigures f;
    const Drawn drawn(level);
    if (!drawn.mesh || drawn.mesh->VertexCount() == 0) return f;
    const size_t count = drawn.mesh->Vertices().size();
    std::vector<Vector3> world(count);
    for (size_t i = 0; i < count; ++i)
        world[i] = drawn.At(i);
    f.modelSize = SurfaceDeformation::ReferenceCheck::ModelSize(world);
    // Written as a negated comparison so that NaN also leaves here; the size is a divisor further
    // down.
    if (!(f.modelSize > 0.0f)) return f;

    // Swept: moved by the deformers, or painted (the map's alpha over a half, as the paint measure counts it).
    std::vector<bool> swept(count, false);
    const auto moved = level.deformableMesh->DeformedVerts();
    const bool paint = level.IsPaintLevel();
    for (size_t i = 0; i < count; ++i) {
        if (paint)
            swept[i] = drawn.map && drawn.HasUvs() && drawn.map->Sample(drawn.mesh->UVs()[i]).a > 0.5f;
        else
            swept[i] = i < moved.size() && moved[i];
    }

    // Shape error at the middle of every swept triangle: between the corners is where a surface that only meets
    // its target at the vertices strays from it.
    const std::vector<Vector3> targets = level.ReferencePositions();
    SurfaceDeformation::TargetTree tree;
    tree.Build(targets);
    const auto& tris = drawn.mesh->Triangles();
    double sum = 0.0;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const size_t a = static_cast<size_t>(tris[t]), b = static_cast<size_t>(tris[t + 1]),
                     c = static_cast<size_t>(tris[t + 2]);
        if (!swept[a] || !swept[b] || !swept[c]) continue;
        const Vector3 middle = (world[a] + world[b] + world[c]) * (1.0f / 3.0f);
        const int nearest = tree.Nearest(middle);
        if (nearest < 0) continue;
        // The middle is compared directly with the reference points, so both have to be in world
        // space.
        sum += (targets[static_cast<size_t>(nearest)] - middle).SqrMagnitude();
        ++f.sweptTriangles;
    }
    // For example, two swept triangles 0.3 and 0.4 off give sqrt(0.25 / 2) = 0.354, which on a
    // model of size 10 is a shape error of 0.035.
    if (f.sweptTriangles > 0) f.shapeError = static_cast<float>(std::sqrt(sum / f.sweptTriangles)) / f.modelSize;

    // Sharp edges, on positions welded to a millionth of the model's size so seams do not count as edges.
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return static_cast<size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
        }
    };
    const float cell = f.modelSize * 1e-6f;
    std::unordered_map<Key, int, Hash> ids;
    std::vector<int> id(count);
    for (size_t i = 0; i < count; ++i) {
        const Key k{std::llround(world[i].x / cell), std::llround(world[i].y / cell), std::llround(world[i].z / cell)};
        // emplace keeps the entry already there, so vertices in one cell share the id of the
        // first; new cells are numbered 0, 1, 2 and so on.
        id[i] = ids.emplace(k, static_cast<int>(ids.size())).first->second;
    }
    struct EdgeFaces {
        Vector3 first;
        int faces = 0;
        bool sharp = false;
    };
    std::unordered_map<uint64_t, EdgeFaces> edges;
    int triangles = 0, collapsed = 0;
    const float cos60 = 0.5f;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        ++triangles;
        const int corner[3] = {id[static_cast<size_t>(tris[t])], id[static_cast<size_t>(tris[t + 1])],
                               id[static_cast<size_t>(tris[t + 2])]};
        const Vector3 face =
            Vector3::Cross(world[static_cast<size_t>(tris[t + 1])] - world[static_cast<size_t>(tris[t])],
                           world[static_cast<size_t>(tris[t + 2])] - world[static_cast<size_t>(tris[t])]);
        // The cross product's length is an area, so its square scales with the fourth power of
        // size and the test does not depend on the model's scale. Such faces are left out of the
        // edge map because their normal has no dependable direction.
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[0] == corner[2] ||
            face.SqrMagnitude() <= 1e-20f * f.modelSize * f.modelSize * f.modelSize * f.modelSize) {
            ++collapsed;
            continue;
        }
        const Vector3 n = face.Normalized();
        for (int e = 0; e < 3; ++e) {
            const uint64_t lo = static_cast<uint64_t>(std::min(corner[e], corner[(e + 1) % 3]));
            const uint64_t hi = static_cast<uint64_t>(std::max(corner[e], corner[(e + 1) % 3]));
            // The smaller id goes in the upper half, so neighbours that run along the edge in
            // opposite directions find the same entry: 7 to 3 and 3 to 7 both give (3 << 32) | 7.
            EdgeFaces& edge = edges[(lo << 32) | hi];
            if (edge.faces == 0)
                edge.first = n;
            else if (edge.faces == 1)
                edge.sharp = Vector3::Dot(edge.first, n) < cos60;
            ++edge.faces;
        }
    }
    int between = 0, sharp = 0;
    for (const auto& [key, edge] : edges)
        if (edge.faces == 2) {
            ++between;
            if (edge.sharp) ++sharp;
        }
    f.sharpEdges = between > 0 ? static_cast<float>(sharp) / static_cast<float>(between) : 0.0f;
    f.collapsed = triangles > 0 ? static_cast<float>(collapsed) / static_cast<float>(triangles) : 0.0f;
    return f;
}

float LevelFigures::SurfaceDistance(const Level& level, Vector3 point, float reach) {
    const Drawn drawn(level);
    if (!drawn.mesh) return reach;
    // Only triangles with a corner near the point are looked at (the displacement is far below a unit).
    const Vector3 local = drawn.model.Inverse().MultiplyPoint3x4(point);
    const float scale = drawn.model.MultiplyVector(Vector3(1, 0, 0)).Magnitude();
    // The search runs in the mesh's own space, so the reach is divided by the scale; the added
    // unit leaves room for the displacement. With reach 2 and scale 0.5 it is 6 local units.
    const float localReach = (reach + 1.0f) / std::max(1e-6f, scale);
    // Must come before Distance, which is asked about the surface as placed here.
    _surface.Update(*drawn.mesh, drawn.model, drawn.HasUvs() ? drawn.map : nullptr);
    return _surface.Distance(*drawn.mesh, point, local, localReach, reach);
}

void LevelFigures::SampleFeet(const Level& level, Vector3 feet) {
    // With no surface within 2 units the sample is 2, so time in the air counts as a gap of that
    // size.
    _feet.push_back(SurfaceDistance(level, feet, 2.0f));
}

float LevelFigures::FeetGap(float modelSize) const {
    if (_feet.empty() || !(modelSize > 0.0f)) return 0.0f;
    std::vector<float> sorted = _feet;
    // The rank is rounded up and made zero-based: 150 samples give ceil(148.5) - 1 = 148, the
    // second largest, while 50 give 49, the largest.
    const size_t k = std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * sorted.size())) - 1);
    // Reorders the values, hence the copy; _feet keeps its order.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(k), sorted.end());
    return sorted[k] / modelSize;
}

} // namespace app
