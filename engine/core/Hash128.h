#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// A 128-bit hash value built up incrementally; equal sequences of appended values give equal hashes.
struct Hash128 {
    uint64_t lo = 0;
    uint64_t hi = 0;

    /// Mixes a signed 32-bit integer into the hash.
    void Append(int32_t value);
    /// Mixes an unsigned 32-bit integer into the hash (same bits as the signed one give the same hash).
    void Append(uint32_t value);
    /// Mixes a float into the hash; -0 and +0 hash alike, and so do all NaNs.
    void Append(float value);
    /// Mixes the bytes and the length of a string into the hash.
    void Append(std::string_view text);

    /// The hash as 32 lowercase hex digits, high half first.
    std::string ToString() const;

    /// Whether both halves are equal.
    friend bool operator==(const Hash128&, const Hash128&) = default;
    /// Orders hashes as 128-bit numbers (high half first), for sorted containers.
    friend bool operator<(const Hash128& a, const Hash128& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
};

} // namespace eng

/// Lets a Hash128 key an unordered container.
template <>
struct std::hash<eng::Hash128> {
    size_t operator()(const eng::Hash128& h) const noexcept {
        return static_cast<size_t>(h.lo ^ (h.hi * 0x9E3779B97F4A7C15ull));
    }
};
