#include "surface/TargetTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SurfaceDeformation {

namespace {
constexpr int LeafSize = 8;
// A subtree is skipped only when its bound beats the best distance by more than rounding could explain, so a
// target at the same rounded distance (which may come first in order) is always looked at.
constexpr float PruneSlack = 1.0f - 1.0e-5f;

float Axis(const eng::Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
} // namespace

void TargetTree::Build(std::span<const eng::Vector3> targets) {
    _targets.assign(targets.begin(), targets.end());
    _order.clear();
    _nodes.clear();
    // A target with a non-finite coordinate is never at a finite distance, so it is left out.
    for (size_t i = 0; i < _targets.size(); ++i)
        if (std::isfinite(_targets[i].x) && std::isfinite(_targets[i].y) && std::isfinite(_targets[i].z))
            _order.push_back(static_cast<int32_t>(i));
    _nodes.reserve(2 * (_order.size() / LeafSize + 1));
    BuildRange(0, static_cast<int>(_order.size()));
}

int TargetTree::BuildRange(int begin, int end) {
    const int node = static_cast<int>(_nodes.size());
    _nodes.push_back({0.0f, -1, begin, end - begin});
    if (end - begin <= LeafSize) return node;
    eng::Vector3 lo = _targets[_order[begin]], hi = lo;
    for (int i = begin + 1; i < end; ++i) {
        lo = eng::Vector3::Min(lo, _targets[_order[i]]);
        hi = eng::Vector3::Max(hi, _targets[_order[i]]);
    }
    const eng::Vector3 size = hi - lo;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    const int mid = (begin + end) / 2;
    std::nth_element(_order.begin() + begin, _order.begin() + mid, _order.begin() + end,
                     [&](int32_t a, int32_t b) { return Axis(_targets[a], axis) < Axis(_targets[b], axis); });
    // Left holds coordinates <= split, right >= split.
    const float split = Axis(_targets[_order[mid]], axis);
    const int left = BuildRange(begin, mid);
    const int right = BuildRange(mid, end);
    _nodes[node] = {split, axis, left, right};
    return node;
}

int TargetTree::Nearest(eng::Vector3 point) const {
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = -1;
    if (_order.empty()) return -1;
    struct Pending {
        int node;
        float bound;
    };
    Pending stack[64];
    int top = 0;
    stack[top++] = {0, 0.0f};
    while (top > 0) {
        const Pending pending = stack[--top];
        if (pending.bound * PruneSlack > best) continue;
        const Node& node = _nodes[pending.node];
        if (node.axis < 0) {
            for (int k = node.first; k < node.first + node.count; ++k) {
                const int i = _order[k];
                const float d = (_targets[i] - point).SqrMagnitude();
                if (d < best || (d == best && i < bestIndex)) {
                    best = d;
                    bestIndex = i;
                }
            }
            continue;
        }
        const float delta = Axis(point, node.axis) - node.split;
        const float bound = std::max(pending.bound, delta * delta);
        const int nearSide = delta <= 0.0f ? node.first : node.count;
        const int farSide = delta <= 0.0f ? node.count : node.first;
        // The far side goes on the stack first so the near side is searched first.
        stack[top++] = {farSide, bound};
        stack[top++] = {nearSide, pending.bound};
    }
    return bestIndex;
}

} // namespace SurfaceDeformation
