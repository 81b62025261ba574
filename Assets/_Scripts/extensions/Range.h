#pragma once

namespace Kestrum::_Core::Helpers {

/// A span of floats from min to max, with its size (max − min; min ≤ max is not checked).
struct Range {
    float max = 0.0f;
    float min = 0.0f;
    float size = 0.0f;

    Range() = default;
    Range(float min_, float max_) : max(max_), min(min_), size(max_ - min_) {}

    /// Moves both ends by `offset`; the size stays.
    void Shift(float offset) {
        max += offset;
        min += offset;
    }
};

} // namespace Kestrum::_Core::Helpers
