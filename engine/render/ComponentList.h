#pragma once

#include <algorithm>
#include <vector>

#include "core/Object.h"

namespace eng {

/// The enabled components of one drawing type, in the order they were enabled, so the Render phase need not walk
/// every scene object. Components join in OnEnable and leave in OnDisable; stale handles are skipped.
template <class T>
class ComponentList {
public:
    /// Adds a component (once).
    static void Add(T& component) {
        auto& list = Entries();
        if (std::find_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Is(&component); }) == list.end())
            list.push_back(Ref<T>(component));
    }
    /// Removes a component (and any stale entries).
    static void Remove(T& component) {
        auto& list = Entries();
        std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Is(&component); });
    }
    /// The live components, in order.
    static std::vector<T*> Live() {
        std::vector<T*> out;
        out.reserve(Entries().size());
        for (const Ref<T>& r : Entries())
            if (T* t = r.Get()) out.push_back(t);
        return out;
    }
    /// Forgets every component (engine reset).
    static void Clear() { Entries().clear(); }

private:
    static std::vector<Ref<T>>& Entries() {
        static std::vector<Ref<T>> entries;
        return entries;
    }
};

} // namespace eng
