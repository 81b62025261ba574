#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "math/Vector3.h"

namespace SurfaceDeformation {

/// A k-d tree over target points that finds the nearest one exactly as the plain scan does: the smallest
/// squared distance, computed the same way, with the first of equally near targets winning and targets at an
/// infinite or undefined distance never chosen.
class TargetTree {
public:
    /// Builds the tree over `targets` (kept by copy). A level builds trees over the same points more than once (its
    /// deformers, its painter, its figures), so the latest few builds are kept, keyed by the points themselves, and
    /// a build over points equal to one of them (bit for bit) copies it instead.
    void Build(std::span<const eng::Vector3> targets);
    /// The index of the target nearest to `point`, or −1 when none is at a finite distance.
    int Nearest(eng::Vector3 point) const;
    /// The targets the tree was built over.
    const std::vector<eng::Vector3>& Targets() const { return _targets; }

private:
    struct Node {
        // Inner node: split plane on `axis` at `split`, the lower child at `first`, the upper one at `count`.
        // Leaf (axis < 0): `count` entries of _order from `first`.
        float split;
        int32_t axis;
        int32_t first;
        int32_t count;
    };
    struct Box {
        eng::Vector3 lo, hi;
    };
    // A target with its index, as the build sorts them: each node's targets lie side by side.
    struct Entry {
        eng::Vector3 at;
        int32_t index;
    };
    int BuildRange(std::vector<Entry>& entries, int begin, int end);
    // The squared distance from `point` to node `node`'s box (0 inside): no target below it is nearer.
    float BoxDistance(int node, const eng::Vector3& point) const {
        const Box& box = _boxes[static_cast<size_t>(node)];
        const float dx = Outside(box.lo.x - point.x, point.x - box.hi.x);
        const float dy = Outside(box.lo.y - point.y, point.y - box.hi.y);
        const float dz = Outside(box.lo.z - point.z, point.z - box.hi.z);
        return dx * dx + dy * dy + dz * dz;
    }
    static float Outside(float below, float above) { return below > 0.0f ? below : (above > 0.0f ? above : 0.0f); }

    std::vector<eng::Vector3> _targets;
    std::vector<Box> _boxes; // per node: the box of its targets
    // Whether the tree was built over points equal to `targets`, bit for bit.
    bool BuiltOver(std::span<const eng::Vector3> targets) const;
    void BuildNew(std::span<const eng::Vector3> targets);

    // The targets in the tree's order (a leaf's run is contiguous), and their indices in `_targets`.
    std::vector<eng::Vector3> _ordered;
    std::vector<int32_t> _order;
    std::vector<Node> _nodes;
};

} // namespace SurfaceDeformation
