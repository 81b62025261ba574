#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace Kestrum::_Core::Helpers {

/// List removal without shifting the tail.
class PoolUtils {
public:
    /// Moves the last element into the place of the first one equal to `toRemove` and drops the last place;
    /// the order of the rest is not kept. False, and the list unchanged, when `toRemove` is not in it.
    template <class T>
    static bool RemoveEfficient(std::vector<T>& list, const T& toRemove) {
        auto it = std::find(list.begin(), list.end(), toRemove);
        if (it == list.end()) return false;
        if (it != list.end() - 1) *it = std::move(list.back());
        list.pop_back();
        return true;
    }
};

} // namespace Kestrum::_Core::Helpers
