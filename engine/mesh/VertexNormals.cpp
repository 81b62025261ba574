/*
 * Welds vertices that share a place and a resting normal into groups, then gives each group one
 * normal summed from its triangles. Build() must run first and again when the triangles change,
 * since it fills the group, member and triangle tables the updates read. UpdateAll() walks every
 * group; UpdateAround() and UpdateAroundRange() take a new stamp, let MarkAround() collect the
 * affected groups in `_touched`, and let Finish() recompute those and empty the list. The stamps
 * replace clearing the scratch arrays before each update.
 */
#include "mesh/VertexNormals.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace eng {

namespace {

// Resting normals closer than about 18° belong to one smooth surface; a seam's two sides agree to rounding.
constexpr float SameNormalCosine = 0.95f;

// Follows parents to the group's root, pointing each visited vertex at its grandparent on the way,
// so later searches take fewer steps.
int Root(std::vector<int>& parent, int v) {
    while (parent[static_cast<size_t>(v)] != v) {
        parent[static_cast<size_t>(v)] = parent[static_cast<size_t>(parent[static_cast<size_t>(v)])];
        v = parent[static_cast<size_t>(v)];
    }
    return v;
}

inline Vector3 FaceNormal(const std::vector<Vector3>& positions, const std::vector<int>& triangles, size_t t) {
    const Vector3 a = positions[static_cast<size_t>(triangles[3 * t])];
    // The cross product's length is twice the triangle's area, which weights the sum.
    return Vector3::Cross(positions[static_cast<size_t>(triangles[3 * t + 1])] - a,
                          positions[static_cast<size_t>(triangles[3 * t + 2])] - a);
}

// The sum normalised; a sum without length (every face collapsed) leaves `out` as it was.
void Store(Vector3 sum, Vector3& out) {
    const float length = sum.Magnitude();
    // The first test also turns away NaN, as comparisons with NaN are false; the second turns away
    // an overflowed length.
    if (length > 0.0f && std::isfinite(length)) out = sum / length;
}

} // namespace

void VertexNormals::Build(const std::vector<Vector3>& positions, const std::vector<Vector3>& restingNormals,
                          const std::vector<int>& triangles) {
    const size_t n = positions.size();
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    // Without one resting normal per vertex nothing is welded, and each vertex stays a group of
    // its own.
    if (restingNormals.size() == n && n > 0) {
        // Seam copies are made by separate arithmetic, so they match to a rounding of the model's size, not to
        // the bit.
        Vector3 lo = positions[0], hi = positions[0];
        for (const Vector3& p : positions)
            lo = Vector3::Min(lo, p), hi = Vector3::Max(hi, p);
        const float size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        // A model 2 units across gives about 2.01e-5. The added 1e-7 keeps the tolerance above
        // zero when all positions coincide.
        const float near = std::isfinite(size) ? 1e-5f * size + 1e-7f : 1e-7f;
        // Sorted by x, then y, then z: the candidates of a vertex are the runs of equal x within `near` of its
        // x, and within each run those whose y lies within `near` (found by binary search, so a grid's long
        // columns of equal x are not walked).
        std::vector<int> order;
        order.reserve(n);
        for (size_t v = 0; v < n; ++v) {
            const Vector3& p = positions[v];
            // NaN would break the strict ordering std::sort needs, so vertices with a non-finite
            // coordinate are left out and stay unwelded.
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) order.push_back(static_cast<int>(v));
        }
        // Compares exactly, without the tolerance: "nearly equal" is not transitive and so could
        // not serve as a sort order.
        auto less = [&](int a, int b) {
            const Vector3 &p = positions[static_cast<size_t>(a)], &q = positions[static_cast<size_t>(b)];
            if (p.x != q.x) return p.x < q.x;
            if (p.y != q.y) return p.y < q.y;
            return p.z < q.z;
        };
        std::sort(order.begin(), order.end(), less);
        const size_t count = order.size();
        auto x = [&](size_t k) { return positions[static_cast<size_t>(order[k])].x; };
        std::vector<size_t> runEnd(count);
        // Filled from the back, so each entry can copy its successor's: sorted x values 1, 1, 2
        // give run ends 2, 2, 3.
        for (size_t k = count; k-- > 0;)
            runEnd[k] = k + 1 < count && x(k + 1) == x(k) ? runEnd[k + 1] : k + 1;
        for (size_t i = 0; i < count; ++i) {
            const int vi = order[i];
            const Vector3 p = positions[static_cast<size_t>(vi)];
            size_t run = i;
            // Runs of one x value from this vertex on (the vertices before it found it already).
            while (run < count && x(run) - p.x <= near) {
                const size_t end = runEnd[run];
                auto first = std::lower_bound(order.begin() + static_cast<std::ptrdiff_t>(run),
                                              order.begin() + static_cast<std::ptrdiff_t>(end), p.y - near,
                                              [&](int v, float y) { return positions[static_cast<size_t>(v)].y < y; });
                for (auto it = first; it != order.begin() + static_cast<std::ptrdiff_t>(end); ++it) {
                    const int vj = *it;
                    const Vector3 q = positions[static_cast<size_t>(vj)];
                    // Within a run y only rises, so nothing later can match. z rises only among
                    // equal y, so a z mismatch merely skips this candidate.
                    if (q.y - p.y > near) break;
                    if (vj == vi || std::fabs(q.z - p.z) > near) continue;
                    // For unit-length normals the dot product is the cosine of the angle between
                    // them.
                    if (Vector3::Dot(restingNormals[static_cast<size_t>(vi)], restingNormals[static_cast<size_t>(vj)]) <
                        SameNormalCosine)
                        continue;
                    const int a = Root(parent, vi), b = Root(parent, vj);
                    // The smaller index becomes the root, so a group's root is its first vertex.
                    // Welding chains: if a matches b and b matches c, all three join even when a
                    // and c lie further apart than `near`.
                    if (a != b) parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
                }
                run = end;
            }
        }
    }
    // Groups numbered in the order of their first vertex.
    _groupOf.assign(n, -1);
    int groups = 0;
    // The root has the lowest index of its group, so it gets its number before any other member is
    // reached. Roots 0, 0, 2, 0 become groups 0, 0, 1, 0.
    for (size_t v = 0; v < n; ++v) {
        const int root = Root(parent, static_cast<int>(v));
        if (_groupOf[static_cast<size_t>(root)] < 0) _groupOf[static_cast<size_t>(root)] = groups++;
        _groupOf[v] = _groupOf[static_cast<size_t>(root)];
    }
    const auto groupCount = static_cast<size_t>(groups);
    // A counting sort: counts go one slot late, so the running sum turns them into starts. Groups
    // 0, 1, 0 give starts 0, 2, 3 and members 0, 2, 1.
    _memberStart.assign(groupCount + 1, 0);
    for (int g : _groupOf)
        ++_memberStart[static_cast<size_t>(g) + 1];
    std::partial_sum(_memberStart.begin(), _memberStart.end(), _memberStart.begin());
    _members.resize(n);
    std::vector<int> next(_memberStart.begin(), _memberStart.end() - 1);
    for (size_t v = 0; v < n; ++v)
        _members[static_cast<size_t>(next[static_cast<size_t>(_groupOf[v])]++)] = static_cast<int>(v);

    // Rounds down to whole triangles: 7 indices leave 6 corners.
    const size_t corners = triangles.size() / 3 * 3;
    _triangleStart.assign(groupCount + 1, 0);
    // Counted per corner, so a triangle with two corners in one group is listed there twice and
    // its normal is added twice, in both kinds of update.
    for (size_t i = 0; i < corners; ++i)
        ++_triangleStart[static_cast<size_t>(_groupOf[static_cast<size_t>(triangles[i])]) + 1];
    std::partial_sum(_triangleStart.begin(), _triangleStart.end(), _triangleStart.begin());
    _triangles.resize(corners);
    next.assign(_triangleStart.begin(), _triangleStart.end() - 1);
    for (size_t i = 0; i < corners; ++i) {
        const auto g = static_cast<size_t>(_groupOf[static_cast<size_t>(triangles[i])]);
        _triangles[static_cast<size_t>(next[g]++)] = static_cast<int>(i / 3);
    }
    // Stamp 0 means "not yet marked"; NextStamp() moves `_stamp` to 1 before the first update
    // compares against it.
    _groupStamp.assign(groupCount, 0u);
    _faceStamp.assign(triangles.size() / 3, 0u);
    _faces.assign(triangles.size() / 3, Vector3::Zero());
    _stamp = 0;
}

void VertexNormals::UpdateAll(const std::vector<Vector3>& positions, const std::vector<int>& triangles,
                              std::vector<Vector3>& normals) const {
    std::vector<Vector3> faces(triangles.size() / 3);
    for (size_t t = 0; t < faces.size(); ++t)
        faces[t] = FaceNormal(positions, triangles, t);
    // Written as g + 1 < size so that empty tables, before any Build(), give no passes instead of
    // wrapping below zero.
    for (size_t g = 0; g + 1 < _memberStart.size(); ++g) {
        Vector3 sum = Vector3::Zero();
        for (int k = _triangleStart[g]; k < _triangleStart[g + 1]; ++k)
            sum = sum + faces[static_cast<size_t>(_triangles[static_cast<size_t>(k)])];
        for (int k = _memberStart[g]; k < _memberStart[g + 1]; ++k)
            Store(sum, normals[static_cast<size_t>(_members[static_cast<size_t>(k)])]);
    }
}

// Moving a vertex changes every face around its group, and each such face feeds the groups at all
// three of its corners, so those are listed. A vertex without triangles lists nothing. `triangles`
// must be the list given to Build().
void VertexNormals::MarkAround(int vertex, const std::vector<int>& triangles) {
    const auto g = static_cast<size_t>(_groupOf[static_cast<size_t>(vertex)]);
    for (int k = _triangleStart[g]; k < _triangleStart[g + 1]; ++k) {
        const auto t = static_cast<size_t>(_triangles[static_cast<size_t>(k)]);
        for (size_t c = 0; c < 3; ++c) {
            const auto h = static_cast<size_t>(_groupOf[static_cast<size_t>(triangles[3 * t + c])]);
            if (_groupStamp[h] == _stamp) continue;
            _groupStamp[h] = _stamp;
            _touched.push_back(static_cast<int>(h));
        }
    }
}

void VertexNormals::Finish(const std::vector<Vector3>& positions, const std::vector<int>& triangles,
                           std::vector<Vector3>& normals, int& lo, int& hi) {
    // Starts as an empty range that any written vertex narrows to itself. The final range may also
    // span vertices between groups that were not touched.
    lo = static_cast<int>(normals.size());
    hi = -1;
    for (int group : _touched) {
        const auto g = static_cast<size_t>(group);
        // The same additions in the same (triangle) order as the whole pass makes.
        Vector3 sum = Vector3::Zero();
        for (int k = _triangleStart[g]; k < _triangleStart[g + 1]; ++k) {
            // Each face is worked out once per update, though up to three groups add it.
            const auto t = static_cast<size_t>(_triangles[static_cast<size_t>(k)]);
            if (_faceStamp[t] != _stamp) {
                _faceStamp[t] = _stamp;
                _faces[t] = FaceNormal(positions, triangles, t);
            }
            sum = sum + _faces[t];
        }
        for (int k = _memberStart[g]; k < _memberStart[g + 1]; ++k) {
            const int v = _members[static_cast<size_t>(k)];
            Store(sum, normals[static_cast<size_t>(v)]);
            // Members count towards the range even where Store() kept the old normal.
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    _touched.clear();
}

// Raising the stamp makes all earlier marks stale at once. When it wraps to 0, old marks could
// match again, so they are wiped and counting restarts at 1.
void VertexNormals::NextStamp() {
    if (++_stamp != 0) return;
    std::fill(_groupStamp.begin(), _groupStamp.end(), 0u);
    std::fill(_faceStamp.begin(), _faceStamp.end(), 0u);
    _stamp = 1;
}

void VertexNormals::UpdateAround(std::span<const int> moved, const std::vector<Vector3>& positions,
                                 const std::vector<int>& triangles, std::vector<Vector3>& normals, int& lo, int& hi) {
    // The new stamp must come before the marking, or groups marked by the previous update would be
    // skipped.
    NextStamp();
    for (int v : moved)
        MarkAround(v, triangles);
    Finish(positions, triangles, normals, lo, hi);
}

void VertexNormals::UpdateAroundRange(int first, int count, const std::vector<Vector3>& positions,
                                      const std::vector<int>& triangles, std::vector<Vector3>& normals, int& lo,
                                      int& hi) {
    NextStamp();
    // A `count` of zero or less marks nothing, and Finish() then returns lo > hi.
    for (int v = first; v < first + count; ++v)
        MarkAround(v, triangles);
    Finish(positions, triangles, normals, lo, hi);
}

} // namespace eng
