/*
 * Turns a mesh into a cloud of reference points: one for each distinct vertex position and one for
 * the middle of each distinct edge, each pushed along its normal by a relief picture. OnCreate
 * takes the mesh from the object's mesh filter and keeps the result in local space; WorldPoints
 * converts it with the object's pose at the time of the call. The filter must therefore hold its
 * mesh before this component is created.
 */
#include "surface/ReferenceSurface.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "math/Vector2.h"
#include "mesh/MeshFilter.h"

namespace SurfaceDeformation {

using eng::Vector2;
using eng::Vector3;

namespace {

// A position by its bits: copies of a vertex on a texture seam are made by the same sums, so they match exactly.
struct PositionKey {
    uint32_t x, y, z;
    explicit PositionKey(Vector3 p) {
        std::memcpy(&x, &p.x, 4);
        std::memcpy(&y, &p.y, 4);
        std::memcpy(&z, &p.z, 4);
    }
    // Comparing bits agrees with the hash: 0.0 and -0.0 are different keys, and a NaN matches a
    // NaN of the same bits.
    bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        return (uint64_t(k.x) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(k.y) * 0xC2B2AE3D27D4EB4Full) ^ k.z;
    }
};

} // namespace

std::vector<Vector3> ReferenceSurface::PointsOf(const eng::Mesh& mesh, const eng::Texture2D* relief, float height) {
    std::vector<Vector3> points;
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UVs();
    // Missing or mismatched normals give a zero direction, so the points stay on the mesh whatever
    // the relief; missing UVs sample the relief at (0, 0).
    const bool haveNormals = normals.size() == positions.size(), haveUvs = uvs.size() == positions.size();
    auto lifted = [&](Vector3 p, Vector3 n, Vector2 uv) {
        const float h = relief && std::isfinite(height) ? height * relief->Sample(uv).r : 0.0f;
        return p + n * h;
    };
    // Copies of a position (texture seams) give one point; so does an edge two triangles share.
    std::unordered_map<PositionKey, int, PositionHash> welded;
    std::vector<int> id(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // The size is read before the insertion, so ids run 0, 1, 2 and match the indices in
        // points. The first copy of a position supplies the normal and UV.
        const auto [at, added] = welded.emplace(PositionKey(positions[i]), static_cast<int>(welded.size()));
        id[i] = at->second;
        if (added)
            points.push_back(
                lifted(positions[i], haveNormals ? normals[i] : Vector3(), haveUvs ? uvs[i] : Vector2(0.0f, 0.0f)));
    }
    std::unordered_set<uint64_t> edges;
    const auto& triangles = mesh.Triangles();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const int a = triangles[t + e], b = triangles[t + (e + 1) % 3];
            // Ordering the two ids gives an edge one key in both directions. A quad of triangles 0
            // 1 2 and 0 2 3 has five distinct edges, so it yields 4 + 5 = 9 points. An edge whose
            // ends weld together is skipped.
            const uint64_t lo = static_cast<uint64_t>(std::min(id[a], id[b])), hi = std::max(id[a], id[b]);
            if (lo == hi || !edges.insert((lo << 32) | hi).second) continue;
            const Vector3 n = haveNormals ? (normals[a] + normals[b]).Normalized() : Vector3();
            const Vector2 uv = haveUvs ? (uvs[a] + uvs[b]) * 0.5f : Vector2(0.0f, 0.0f);
            points.push_back(lifted((positions[a] + positions[b]) * 0.5f, n, uv));
        }
    return points;
}

std::vector<Vector3> ReferenceSurface::WorldPoints() const {
    std::vector<Vector3> out;
    out.reserve(_points.size());
    const eng::Transform& t = GetTransform();
    for (const Vector3& p : _points)
        out.push_back(t.TransformPoint(p));
    return out;
}

void ReferenceSurface::OnCreate() {
    const eng::MeshFilter* filter = GetComponent<eng::MeshFilter>();
    const eng::Mesh* mesh = filter ? filter->GetMeshIfAny() : nullptr;
    if (!mesh || mesh->VertexCount() == 0) {
        eng::Log::Warning(eng::Format("ReferenceSurface on '{0}' has no mesh to make reference points from",
                                      GetSceneObject().Path()));
        return;
    }
    Make(*mesh);
}

void ReferenceSurface::Reflect(eng::TypeBuilder<ReferenceSurface>& type) {
    type.Field("reliefMap", &ReferenceSurface::reliefMap).Field("height", &ReferenceSurface::height);
}

} // namespace SurfaceDeformation
