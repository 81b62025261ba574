#pragma once

#include <cstdint>
#include <vector>

#include "math/Bounds.h"
#include "math/Vector3.h"

namespace eng {

/// A bounding-volume hierarchy over the triangles of a mesh, in the mesh's own space: answers "which triangles
/// may touch this box" in time that grows with the answer, not with the mesh.
class TriangleTree {
public:
    /// Builds the tree over `triangles` (vertex index triples into `vertices`); the indices must be in range.
    void Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
    /// Recomputes every box from moved vertices, keeping the tree's shape (same triangles, same vertex count).
    void Refit(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
    /// As Refit, over only the nodes whose boxes overlap [min, max], which must hold every moved vertex where it
    /// was and where it is now (the triangles that moved are then all in those nodes).
    void Refit(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 min, Vector3 max);
    /// Forgets everything.
    void Clear();

    /// Appends to `out` the index of every triangle whose box overlaps the box [min, max] (touching counts); a few
    /// neighbours of those, from the same leaf, may come along.
    void Query(Vector3 min, Vector3 max, std::vector<int>& out) const;

    /// Number of triangles the tree was built over.
    int TriangleCount() const { return static_cast<int>(_order.size()); }
    /// Number of nodes (for diagnostics).
    int NodeCount() const { return static_cast<int>(_nodes.size()); }
    /// The box around every triangle (the empty box for an empty tree).
    Bounds RootBounds() const;

private:
    struct Node {
        Vector3 min;
        Vector3 max;
        // A leaf holds `count` triangles from `first` in _order; an inner node has count 0 and its children at
        // `first` and `first + 1`.
        int32_t first = 0;
        int32_t count = 0;
    };
    void FitNode(Node& node, const std::vector<Vector3>& vertices, const std::vector<int>& triangles);
    void RefitInside(int node, const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 min,
                     Vector3 max);
    void BuildRange(int node, int begin, int end, const std::vector<Vector3>& centres, const std::vector<Vector3>& mins,
                    const std::vector<Vector3>& maxs);

    std::vector<Node> _nodes;
    std::vector<int> _order;
};

} // namespace eng
