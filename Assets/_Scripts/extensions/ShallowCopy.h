#pragma once

#include <type_traits>

namespace Kestrum::_Core::Helpers {

/// Field-by-field copies: referenced objects are shared, not copied.
class ShallowCopy {
public:
    /// A new T made by its default constructor with every field of `original` copied in.
    template <class T>
    requires std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>
    static T GetShallowCopy(const T& original) {
        T copy{};
        copy = original;
        return copy;
    }
    /// The same copy into the existing `clone`, which is returned.
    template <class T>
    requires std::is_copy_assignable_v<T>
    static T& GetShallowCopyNonAlloc(const T& original, T& clone) {
        clone = original;
        return clone;
    }
};

} // namespace Kestrum::_Core::Helpers
