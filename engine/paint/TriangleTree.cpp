/*
 * Keeps a binary tree of boxes over a mesh's triangles so that a box query can skip whole groups
 * of them. Build arranges the triangle numbers in one array and gives each leaf a run of it. When
 * vertices move but the triangle list stays the same, the Refit calls recompute boxes from the
 * leaves up and leave the grouping alone. Query descends from node 0 and collects candidates,
 * whose own boxes may still miss the queried one.
 */
#include "paint/TriangleTree.h"

#include <algorithm>
#include <array>

namespace eng {
namespace {

constexpr int LeafSize = 4;

// Touching counts as overlap. Flat boxes depend on it: a point query at z 0 against triangles
// lying in z 0 would find nothing with strict comparisons.
bool Overlaps(Vector3 aMin, Vector3 aMax, Vector3 bMin, Vector3 bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

void TriangleBox(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, int t, Vector3& min,
                 Vector3& max) {
    const Vector3& a = vertices[static_cast<size_t>(triangles[static_cast<size_t>(3 * t)])];
    const Vector3& b = vertices[static_cast<size_t>(triangles[static_cast<size_t>(3 * t + 1)])];
    const Vector3& c = vertices[static_cast<size_t>(triangles[static_cast<size_t>(3 * t + 2)])];
    min = Vector3::Min(a, Vector3::Min(b, c));
    max = Vector3::Max(a, Vector3::Max(b, c));
}

} // namespace

void TriangleTree::Clear() {
    _nodes.clear();
    _order.clear();
}

void TriangleTree::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    Clear();
    const int count = static_cast<int>(triangles.size() / 3);
    if (count == 0) return;
    std::vector<Vector3> mins(static_cast<size_t>(count)), maxs(static_cast<size_t>(count)),
        centres(static_cast<size_t>(count));
    _order.resize(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t) {
        TriangleBox(vertices, triangles, t, mins[static_cast<size_t>(t)], maxs[static_cast<size_t>(t)]);
        centres[static_cast<size_t>(t)] = (mins[static_cast<size_t>(t)] + maxs[static_cast<size_t>(t)]) * 0.5f;
        _order[static_cast<size_t>(t)] = t;
    }
    // Only an estimate: 10 triangles reserve 6 nodes but split into 5 and 5, then 2, 3, 2 and 3,
    // which takes 7. BuildRange indexes _nodes afresh because growth would invalidate references.
    _nodes.reserve(static_cast<size_t>(2 * (count / LeafSize + 1)));
    _nodes.emplace_back();
    BuildRange(0, 0, count, centres, mins, maxs);
}

// Fills an existing node from the run [begin, end) of _order. The run must not be empty, since its
// first entry seeds the boxes; only runs of five or more are split, so neither half can be.
void TriangleTree::BuildRange(int node, int begin, int end, const std::vector<Vector3>& centres,
                              const std::vector<Vector3>& mins, const std::vector<Vector3>& maxs) {
    Vector3 boxMin = mins[static_cast<size_t>(_order[static_cast<size_t>(begin)])];
    Vector3 boxMax = maxs[static_cast<size_t>(_order[static_cast<size_t>(begin)])];
    Vector3 centreMin = centres[static_cast<size_t>(_order[static_cast<size_t>(begin)])];
    Vector3 centreMax = centreMin;
    for (int i = begin + 1; i < end; ++i) {
        const size_t t = static_cast<size_t>(_order[static_cast<size_t>(i)]);
        boxMin = Vector3::Min(boxMin, mins[t]);
        boxMax = Vector3::Max(boxMax, maxs[t]);
        centreMin = Vector3::Min(centreMin, centres[t]);
        centreMax = Vector3::Max(centreMax, centres[t]);
    }
    _nodes[static_cast<size_t>(node)].min = boxMin;
    _nodes[static_cast<size_t>(node)].max = boxMax;
    if (end - begin <= LeafSize) {
        _nodes[static_cast<size_t>(node)].first = begin;
        _nodes[static_cast<size_t>(node)].count = end - begin;
        return;
    }
    // Split at the median along the widest spread of centres: the tree stays balanced whatever the mesh, so its
    // depth is bounded by the logarithm of the triangle count.
    Vector3 spread = centreMax - centreMin;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const int mid = begin + (end - begin) / 2;
    // Puts the lower centres before mid without sorting either half. The cut is by position, so
    // triangles with identical centres still divide, 9 into 4 and 5, and the recursion ends.
    std::nth_element(_order.begin() + begin, _order.begin() + mid, _order.begin() + end, [&](int a, int b) {
        return centres[static_cast<size_t>(a)][axis] < centres[static_cast<size_t>(b)][axis];
    });
    // Both children are added before recursing, so the right one sits at first + 1 and one index
    // serves for two. A count of 0 marks an inner node, whose first is a node index instead of a
    // position in _order.
    const int children = static_cast<int>(_nodes.size());
    _nodes.emplace_back();
    _nodes.emplace_back();
    _nodes[static_cast<size_t>(node)].first = children;
    _nodes[static_cast<size_t>(node)].count = 0;
    BuildRange(children, begin, mid, centres, mins, maxs);
    BuildRange(children + 1, mid, end, centres, mins, maxs);
}

void TriangleTree::FitNode(Node& node, const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    if (node.count > 0) {
        Vector3 min, max;
        TriangleBox(vertices, triangles, _order[static_cast<size_t>(node.first)], node.min, node.max);
        for (int i = 1; i < node.count; ++i) {
            TriangleBox(vertices, triangles, _order[static_cast<size_t>(node.first + i)], min, max);
            node.min = Vector3::Min(node.min, min);
            node.max = Vector3::Max(node.max, max);
        }
    } else {
        const Node& left = _nodes[static_cast<size_t>(node.first)];
        const Node& right = _nodes[static_cast<size_t>(node.first + 1)];
        node.min = Vector3::Min(left.min, right.min);
        node.max = Vector3::Max(left.max, right.max);
    }
}

void TriangleTree::Refit(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    // Children always sit after their parent, so one backward pass sees every child before its parent.
    for (size_t n = _nodes.size(); n-- > 0;)
        FitNode(_nodes[n], vertices, triangles);
}

// The box has to hold the old places of the moved vertices, because nodes are picked by their
// boxes from before the move. New places may lie outside it, as FitNode reads the current
// vertices.
void TriangleTree::Refit(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, Vector3 min,
                         Vector3 max) {
    if (!_nodes.empty()) RefitInside(0, vertices, triangles, min, max);
}

void TriangleTree::RefitInside(int index, const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                               Vector3 min, Vector3 max) {
    // A moved triangle's old box held its moved corner's old place, which is inside [min, max]; so are then the
    // boxes of its leaf and of every node above it. Nodes apart from the change kept their triangles still.
    Node& node = _nodes[static_cast<size_t>(index)];
    if (!Overlaps(node.min, node.max, min, max)) return;
    if (node.count == 0) {
        RefitInside(node.first, vertices, triangles, min, max);
        RefitInside(node.first + 1, vertices, triangles, min, max);
    }
    // Comes after the children because an inner box is the union of theirs; a child that was
    // skipped still has a valid box.
    FitNode(_nodes[static_cast<size_t>(index)], vertices, triangles);
}

// Appends to `out` without clearing it. Leaf runs do not overlap, so one query adds a triangle at
// most once, in tree order and not by number.
void TriangleTree::Query(Vector3 min, Vector3 max, std::vector<int>& out) const {
    if (_nodes.empty()) return;
    // Each level swaps one entry for two, so the stack needs one entry more than the tree has
    // levels below the root. Halving down to 4 takes about 29 levels even for two billion
    // triangles.
    std::array<int, 96> stack;
    int top = 0;
    stack[static_cast<size_t>(top++)] = 0;
    while (top > 0) {
        const Node& node = _nodes[static_cast<size_t>(stack[static_cast<size_t>(--top)])];
        if (!Overlaps(node.min, node.max, min, max)) continue;
        if (node.count > 0) {
            for (int i = 0; i < node.count; ++i)
                out.push_back(_order[static_cast<size_t>(node.first + i)]);
        } else {
            stack[static_cast<size_t>(top++)] = node.first;
            stack[static_cast<size_t>(top++)] = node.first + 1;
        }
    }
}

Bounds TriangleTree::RootBounds() const {
    if (_nodes.empty()) return Bounds();
    return Bounds::FromMinMax(_nodes[0].min, _nodes[0].max);
}

} // namespace eng
