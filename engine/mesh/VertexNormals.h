#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "math/Vector3.h"

namespace eng {

/// Keeps a mesh's vertex normals following its positions. A normal is the normalised sum of the area-weighted
/// face normals Cross(b - a, c - a) of the triangles around its vertex, where vertices at the same place whose
/// resting normals agree (the two sides of a texture seam, the fan of a pole) count as one vertex, so a seam
/// does not show; vertices at one place with different normals (a cube's corner) stay apart, so hard edges stay
/// hard. The grouping and the triangles of each group are worked out once per set of triangles; after a move only
/// the faces touching moved vertices and the normals of their corners are worked out again, with the same sums in
/// the same order as a whole pass, so both give the same bits.
class VertexNormals {
public:
    /// Groups the vertices by place and resting normal and lists the triangles of each group.
    void Build(const std::vector<Vector3>& positions, const std::vector<Vector3>& restingNormals,
               const std::vector<int>& triangles);
    /// Whether Build ran for `vertexCount` vertices.
    bool BuiltFor(size_t vertexCount) const { return _groupOf.size() == vertexCount && vertexCount > 0; }
    /// Recomputes every normal. A vertex whose faces have no area keeps the normal it has.
    void UpdateAll(const std::vector<Vector3>& positions, const std::vector<int>& triangles,
                   std::vector<Vector3>& normals) const;
    /// Recomputes the normals around the listed moved vertices; gives the range of vertices whose normal was
    /// written as [lo, hi] (lo > hi when none).
    void UpdateAround(std::span<const int> moved, const std::vector<Vector3>& positions,
                      const std::vector<int>& triangles, std::vector<Vector3>& normals, int& lo, int& hi);
    /// As above for the moved vertices [first, first + count).
    void UpdateAroundRange(int first, int count, const std::vector<Vector3>& positions,
                           const std::vector<int>& triangles, std::vector<Vector3>& normals, int& lo, int& hi);

    /// The group (vertices welded together) of vertex `v`.
    int GroupOf(int v) const { return _groupOf[static_cast<size_t>(v)]; }

private:
    void NextStamp();
    void MarkAround(int vertex, const std::vector<int>& triangles);
    void Finish(const std::vector<Vector3>& positions, const std::vector<int>& triangles, std::vector<Vector3>& normals,
                int& lo, int& hi);

    std::vector<int> _groupOf;
    std::vector<int> _memberStart, _members;     // the vertices of each group
    std::vector<int> _triangleStart, _triangles; // the triangles of each group, in order, once per corner
    // Scratch of an update: the groups to work out again, stamped so each is listed once, and the faces worked out.
    std::vector<uint32_t> _groupStamp, _faceStamp;
    std::vector<Vector3> _faces;
    std::vector<int> _touched;
    uint32_t _stamp = 0;
};

} // namespace eng
