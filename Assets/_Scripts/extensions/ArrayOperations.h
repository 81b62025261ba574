#pragma once

#include <iterator>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "core/Random.h"

namespace Kestrum::_Core::Helpers {

/// Searches over arrays (any sized range: std::vector, std::array, a plain array) by a predicate or by value,
/// and a random pick.
class ArrayOperations {
public:
    /// The first element the predicate accepts, or the element type's default.
    template <std::ranges::sized_range R, class Predicate>
    static std::ranges::range_value_t<R> Find(const R& array, Predicate predicate) {
        for (const auto& element : array)
            if (predicate(element)) return element;
        return std::ranges::range_value_t<R>{};
    }
    /// Every element the predicate accepts, in order.
    template <std::ranges::sized_range R, class Predicate>
    static std::vector<std::ranges::range_value_t<R>> FindAll(const R& array, Predicate predicate) {
        std::vector<std::ranges::range_value_t<R>> found;
        for (const auto& element : array)
            if (predicate(element)) found.push_back(element);
        return found;
    }
    /// Whether the predicate accepts some element.
    template <std::ranges::sized_range R, class Predicate>
    static bool Exists(const R& array, Predicate predicate) {
        return IndexOf(array, predicate) >= 0;
    }
    /// The index of the first element the predicate accepts (or, given a value, the first equal one), or −1.
    template <std::ranges::sized_range R, class PredicateOrValue>
    static int IndexOf(const R& array, const PredicateOrValue& match) {
        int i = 0;
        for (const auto& element : array) {
            if constexpr (std::is_invocable_r_v<bool, const PredicateOrValue&, decltype(element)> &&
                          !std::is_same_v<std::decay_t<PredicateOrValue>, std::ranges::range_value_t<R>>) {
                if (match(element)) return i;
            } else {
                if (element == match) return i;
            }
            ++i;
        }
        return -1;
    }
    /// An element at an index drawn from the engine's random integer source. Throws std::out_of_range when the
    /// array is empty.
    template <std::ranges::sized_range R>
    static std::ranges::range_value_t<R> GetRandom(const R& array) {
        const auto count = static_cast<int>(std::ranges::size(array));
        if (count == 0) throw std::out_of_range("ArrayOperations.GetRandom: the array is empty");
        return *std::next(std::ranges::begin(array), eng::Random::Range(0, count));
    }
};

} // namespace Kestrum::_Core::Helpers
