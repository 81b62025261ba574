#pragma once

#include <memory>
#include <sstream>

#include <cereal/archives/binary.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/optional.hpp>
#include <cereal/types/set.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/unordered_map.hpp>
#include <cereal/types/utility.hpp>
#include <cereal/types/vector.hpp>

namespace eng {

/// An independent copy of `value` and everything it owns or shares, made by a binary round trip through cereal.
/// Every type in the graph must be serialisable by cereal (a serialize function or save/load pair) and T must be
/// default-constructible; objects shared through several shared_ptrs are shared in the copy too.
template <class T>
T DeepCopy(const T& value) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    {
        cereal::BinaryOutputArchive output(stream);
        output(value);
    }
    stream.seekg(0);
    T copy{};
    {
        cereal::BinaryInputArchive input(stream);
        input(copy);
    }
    return copy;
}

/// A deep copy of the object `value` points to, in a new shared_ptr; null stays null.
template <class T>
std::shared_ptr<T> DeepCopy(const std::shared_ptr<T>& value) {
    if (!value) return nullptr;
    // The pointer itself goes through the archive, so references back to the root object inside the graph
    // point to the new root.
    return DeepCopy<std::shared_ptr<T>>(value);
}

} // namespace eng
