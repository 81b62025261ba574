/*
 * Keeps a copy of a mesh as it appears in the world, moved by its matrix and pushed out by a
 * displacement map, and measures distances from points to it. An update compares versions with
 * those of the last look and either places every vertex again or only the changed ones, then
 * rebuilds or refits the tree over the triangles. Distance queries read the stored places and the
 * tree, so an update has to come first whenever the mesh, matrix or map has changed.
 */
#include "VisibleSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mesh/Mesh.h"
#include "render/SurfaceShading.h"
#include "render/Texture.h"

namespace app {

using eng::Vector3;

namespace {

// For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,-1,0), d1 is 0.25, d3 is -0.75 and vc is
// -1. The edge ab is therefore chosen, and the result is (0.25,0,0).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // The regions of the triangle's corners, edges and face, in turn.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Reached only when no corner or edge region matched; va, vb and vc then weigh the corners a,
    // b and c.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

bool Same(const Vector3& a, const Vector3& b) {
    // Compares bits, not values, so a vertex holding an unchanged NaN counts as unmoved. With ==
    // it would look changed at every update.
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

bool SameMatrix(const eng::Matrix4x4& a, const eng::Matrix4x4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a(r, c) != b(r, c)) return false;
    return true;
}

} // namespace

void VisibleSurface::Clear() {
    // Enough to send the next update down the full path. The texel filing is kept, as it is tested
    // for fit before use.
    _built = false;
    _mesh = nullptr;
    _map = nullptr;
    _rest.clear();
    _offset.clear();
    _placed.clear();
    _tree.Clear();
}

Vector3 VisibleSurface::Place(const eng::Mesh& mesh, size_t i) const {
    // The offset is added after the matrix, so the model's rotation and scale do not act on it.
    return _model.MultiplyPoint3x4(mesh.Vertices()[i]) + _offset[i];
}

void VisibleSurface::PlaceAll(const eng::Mesh& mesh) {
    const auto& vertices = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    // Without exactly one texture coordinate per vertex the map is ignored and the offsets stay
    // zero.
    const bool displaced = _map && uvs.size() == vertices.size();
    _rest = vertices;
    _offset.assign(vertices.size(), Vector3());
    if (displaced)
        for (size_t i = 0; i < vertices.size(); ++i)
            _offset[i] = eng::SurfaceShading::Displacement(*_map, uvs[i]);
    _placed.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        _placed[i] = Place(mesh, i);
    _tree.Build(_placed, mesh.Triangles());
    // The filing depends on the layout and the texture's size and modes, not on positions, so a
    // moved model can reuse it.
    if (displaced && !_texels.Fits(mesh, *_map)) _texels.Build(mesh, *_map);
}

void VisibleSurface::Update(const eng::Mesh& mesh, const eng::Matrix4x4& model, const eng::Texture* map) {
    const auto& vertices = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    const bool displaced = map && uvs.size() == vertices.size();
    // Any of these makes the stored places useless as a whole. The versions are noted along with
    // the rebuild, so the next call compares against this state.
    if (!_built || _mesh != &mesh || _layout != mesh.LayoutVersion() || _map != map || !SameMatrix(_model, model) ||
        _rest.size() != vertices.size()) {
        _mesh = &mesh;
        _layout = mesh.LayoutVersion();
        _model = model;
        _map = map;
        _mapVersion = map ? map->Version() : 0;
        _meshVersion = mesh.Version();
        _built = true;
        PlaceAll(mesh);
        return;
    }
    // What changed since the last look: moved vertices, and vertices over texels the map changed.
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    bool any = false;
    auto replace = [&](size_t i) {
        // The box takes in both the old and the new place, because the tree has to be corrected
        // where the vertex was as well as where it is now.
        lo = Vector3::Min(lo, _placed[i]);
        hi = Vector3::Max(hi, _placed[i]);
        _placed[i] = Place(mesh, i);
        lo = Vector3::Min(lo, _placed[i]);
        hi = Vector3::Max(hi, _placed[i]);
        any = true;
    };
    if (displaced && map->Version() != _mapVersion) {
        // The fit is tested first, since the listed indices mean nothing for another layout. The
        // old map version is still needed here and is replaced only afterwards.
        const bool some = _texels.Fits(mesh, *map) && _texels.ChangedSince(*map, _mapVersion, _changed);
        _mapVersion = map->Version();
        if (!some) {
            // Nothing says where the map changed: every vertex is placed again.
            _meshVersion = mesh.Version();
            PlaceAll(mesh);
            return;
        }
        for (uint32_t i : _changed)
            _offset[i] = eng::SurfaceShading::Displacement(*map, uvs[i]);
        // Place reads the mesh's current vertices, so one that also moved lands correctly here.
        // Its _rest entry is still old, so the pass below handles it again with the same result.
        for (uint32_t i : _changed)
            if (!Same(_placed[i], Place(mesh, i))) replace(i);
    }
    if (mesh.Version() != _meshVersion) {
        // Only a changed mesh can have moved vertices; the mesh's own record of the latest change bounds them when
        // it is the only change since the last look.
        const eng::Mesh::PositionChange& recorded = mesh.LastPositionChange();
        // If the last look was at version 7 and the record starts from 7 with first 100 and count
        // 20, only vertices 100 to 119 are compared. Otherwise the whole mesh is.
        const bool knownRange = recorded.since != 0 && recorded.since == _meshVersion;
        const size_t first = knownRange ? static_cast<size_t>(recorded.first) : 0;
        const size_t last =
            knownRange ? std::min(vertices.size(), first + static_cast<size_t>(recorded.count)) : vertices.size();
        for (size_t i = first; i < last; ++i)
            if (!Same(vertices[i], _rest[i])) {
                _rest[i] = vertices[i];
                replace(i);
            }
        _meshVersion = mesh.Version();
    }
    if (!any) return;
    // Non-finite places would spoil the boxes: the hierarchy is then built afresh.
    if (!std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z))
        _tree.Build(_placed, mesh.Triangles());
    else
        _tree.Refit(_placed, mesh.Triangles(), lo, hi);
}

float VisibleSurface::Distance(const eng::Mesh& mesh, Vector3 point, Vector3 local, float localReach, float reach) {
    const auto& tris = mesh.Triangles();
    const auto& vertices = mesh.Vertices();
    // The stored places do not match this mesh, for instance before the first update. The answer
    // is then the same as when nothing lies within reach.
    if (_placed.size() != vertices.size()) return reach;
    const float near2 = localReach * localReach;
    // Measured on the undisplaced vertices in the mesh's own space. A triangle counts only if all
    // three corners are closer to `local` than localReach, which leaves out other parts of the
    // surface that merely come close in the world.
    auto near = [&](size_t v) { return (vertices[v] - local).SqrMagnitude() < near2; };
    // Boxes of growing size round the point: every triangle nearer than a box's half-size overlaps it, so once the
    // nearest found is within that, no triangle left out can be nearer.
    float best = reach;
    float half = std::min(reach, 0.02f);
    // Written as a negation so that NaN is caught along with zero and negative values. The loop
    // then ends after one pass, as half is not below reach.
    if (!(half > 0.0f)) half = reach;
    for (;;) {
        _found.clear();
        const Vector3 h(half, half, half);
        _tree.Query(point - h, point + h, _found);
        for (int t : _found) {
            const size_t a = static_cast<size_t>(tris[3 * static_cast<size_t>(t)]),
                         b = static_cast<size_t>(tris[3 * static_cast<size_t>(t) + 1]),
                         c = static_cast<size_t>(tris[3 * static_cast<size_t>(t) + 2]);
            if (!near(a) || !near(b) || !near(c)) continue;
            // Starting from reach, the result cannot exceed it, and a NaN distance fails the
            // comparison and leaves best unchanged.
            best = std::min(best, (ClosestOnTriangle(point, _placed[a], _placed[b], _placed[c]) - point).Magnitude());
        }
        // A triangle found at 0.03 in the box of 0.02 is not yet final, as a nearer one may lie
        // just outside. The box of 0.08 settles it. The factor leaves a margin for rounding.
        if (best <= half * 0.999f || !(half < reach)) return best;
        // With a reach of 0.5 the half-sizes run 0.02, 0.08, 0.32 and 0.5. The cap makes the last
        // box equal to reach, which ends the loop.
        half = std::min(reach, half * 4.0f);
    }
}

} // namespace app
