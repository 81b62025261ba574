#pragma once

#include <limits>
#include <vector>

#include "core/Object.h"
#include "core/Transform.h"
#include "math/Vector3.h"

namespace Vanto::Extensions {

/// Transform helpers: the nearest of a set of transforms, and a transform's direct children.
class Transforms {
public:
    /// The nearest of `transforms` (by world position) to `point`, the first among equals; null when there are
    /// none. Takes any range of transform pointers or handles; destroyed and empty handles are passed over.
    template <class Range>
    static eng::Transform* FindClosest(const eng::Transform& point, const Range& transforms) {
        int index;
        return FindClosest(point.Position(), transforms, index);
    }
    /// The same from a position.
    template <class Range>
    static eng::Transform* FindClosest(eng::Vector3 point, const Range& transforms) {
        int index;
        return FindClosest(point, transforms, index);
    }
    /// The same; `index` is the nearest one's position in the range, or 0 when there is none.
    template <class Range>
    static eng::Transform* FindClosest(eng::Vector3 point, const Range& transforms, int& index) {
        float best = std::numeric_limits<float>::infinity();
        eng::Transform* closest = nullptr;
        index = 0;
        int i = 0;
        for (const auto& entry : transforms) {
            if (eng::Transform* t = Resolve(entry)) {
                const float d = (t->Position() - point).SqrMagnitude();
                if (d < best) {
                    best = d;
                    closest = t;
                    index = i;
                }
            }
            ++i;
        }
        return closest;
    }

    /// The direct children of `transform`, in sibling order.
    static std::vector<eng::Transform*> GetAllChildren(const eng::Transform& transform) { return transform.Children(); }
    /// The same, as a list.
    static std::vector<eng::Transform*> GetAllChildrenList(const eng::Transform& transform) {
        return transform.Children();
    }

private:
    static eng::Transform* Resolve(eng::Transform* t) { return t; }
    static eng::Transform* Resolve(const eng::Ref<eng::Transform>& t) { return t.Get(); }
};

} // namespace Vanto::Extensions
