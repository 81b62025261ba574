#pragma once

#include <type_traits>

namespace eng {

/// The bits of `from` read as a `To` of the same size (std::bit_cast, which the web tool chain's library lacks;
/// both compilers have the builtin it is made of).
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "BitCast needs trivially copyable types");
    return __builtin_bit_cast(To, from);
}

} // namespace eng
