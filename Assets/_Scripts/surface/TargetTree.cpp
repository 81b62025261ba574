#include "surface/TargetTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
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

// The latest builds over many points (small ones are cheaper to build than to compare), newest first.
constexpr size_t KeptBuilds = 3;
constexpr size_t KeptFromTargets = 1024;
std::deque<TargetTree>& Kept() {
    static std::deque<TargetTree> kept;
    return kept;
}
} // namespace

bool TargetTree::BuiltOver(std::span<const eng::Vector3> targets) const {
    return _targets.size() == targets.size() &&
           std::memcmp(_targets.data(), targets.data(), targets.size() * sizeof(eng::Vector3)) == 0;
}

void TargetTree::Build(std::span<const eng::Vector3> targets) {
    if (targets.size() < KeptFromTargets) {
        BuildNew(targets);
        return;
    }
    std::deque<TargetTree>& kept = Kept();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->BuiltOver(targets)) {
            *this = *it;
            return;
        }
    BuildNew(targets);
    kept.push_front(*this);
    if (kept.size() > KeptBuilds) kept.pop_back();
}

void TargetTree::BuildNew(std::span<const eng::Vector3> targets) {
    _targets.assign(targets.begin(), targets.end());
    _ordered.clear();
    _order.clear();
    _nodes.clear();
    _boxes.clear();
    // A target with a non-finite coordinate is never at a finite distance, so it is left out.
    std::vector<Entry> entries;
    entries.reserve(_targets.size());
    for (size_t i = 0; i < _targets.size(); ++i)
        if (std::isfinite(_targets[i].x) && std::isfinite(_targets[i].y) && std::isfinite(_targets[i].z))
            entries.push_back({_targets[i], static_cast<int32_t>(i)});
    _nodes.reserve(2 * (entries.size() / LeafSize + 1));
    _boxes.reserve(_nodes.capacity());
    BuildRange(entries, 0, static_cast<int>(entries.size()));
    _ordered.reserve(entries.size());
    _order.reserve(entries.size());
    for (const Entry& e : entries) {
        _ordered.push_back(e.at);
        _order.push_back(e.index);
    }
}

int TargetTree::BuildRange(std::vector<Entry>& entries, int begin, int end) {
    const int node = static_cast<int>(_nodes.size());
    _nodes.push_back({0.0f, -1, begin, end - begin});
    eng::Vector3 lo(0, 0, 0), hi(0, 0, 0);
    if (end > begin) lo = hi = entries[static_cast<size_t>(begin)].at;
    for (int i = begin + 1; i < end; ++i) {
        lo = eng::Vector3::Min(lo, entries[static_cast<size_t>(i)].at);
        hi = eng::Vector3::Max(hi, entries[static_cast<size_t>(i)].at);
    }
    _boxes.push_back({lo, hi});
    if (end - begin <= LeafSize) return node;
    const eng::Vector3 size = hi - lo;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    const int mid = (begin + end) / 2;
    std::nth_element(entries.begin() + begin, entries.begin() + mid, entries.begin() + end,
                     [&](const Entry& a, const Entry& b) { return Axis(a.at, axis) < Axis(b.at, axis); });
    // Left holds coordinates <= split, right >= split.
    const float split = Axis(entries[static_cast<size_t>(mid)].at, axis);
    const int left = BuildRange(entries, begin, mid);
    const int right = BuildRange(entries, mid, end);
    _nodes[node] = {split, axis, left, right};
    return node;
}

int TargetTree::Nearest(eng::Vector3 point) const {
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = -1;
    if (_order.empty()) return -1;
    // A point with a non-finite coordinate is at no finite distance from any target.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return -1;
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
                const float d = (_ordered[k] - point).SqrMagnitude();
                if (d < best || (d == best && i < bestIndex)) {
                    best = d;
                    bestIndex = i;
                }
            }
            continue;
        }
        // Each child is bounded by the distance to its box; the nearer box is searched first (it goes on the stack
        // last).
        const float lower = BoxDistance(node.first, point), upper = BoxDistance(node.count, point);
        if (lower <= upper) {
            stack[top++] = {node.count, upper};
            stack[top++] = {node.first, lower};
        } else {
            stack[top++] = {node.first, lower};
            stack[top++] = {node.count, upper};
        }
    }
    return bestIndex;
}

} // namespace SurfaceDeformation
