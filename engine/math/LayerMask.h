#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>

namespace eng {

/// A set of the 32 physics and rendering layers, one bit per layer.
struct LayerMask {
    int value = 0;

    /// The empty mask.
    constexpr LayerMask() = default;
    /// A mask from its raw bits (bit i set for layer i), not from a layer number.
    explicit constexpr LayerMask(int bits) : value(bits) {}

    /// The mask holding just `layer`.
    static constexpr LayerMask FromLayer(int layer) { return LayerMask(static_cast<int>(Bit(layer))); }
    /// The mask holding the listed layers.
    static constexpr LayerMask FromLayers(std::initializer_list<int> layers) {
        std::uint32_t bits = 0;
        for (int layer : layers)
            bits |= Bit(layer);
        return LayerMask(static_cast<int>(bits));
    }
    /// Every layer.
    static constexpr LayerMask Everything() { return LayerMask(-1); }
    /// No layer.
    static constexpr LayerMask Nothing() { return LayerMask(0); }

    /// Whether `layer` is in the mask; only its low five bits count, so layer 34 tests layer 2.
    constexpr bool Contains(int layer) const { return (static_cast<std::uint32_t>(value) & Bit(layer)) != 0; }

private:
    static constexpr std::uint32_t Bit(int layer) { return std::uint32_t{1} << (layer & 31); }
};

/// Union.
constexpr LayerMask operator|(LayerMask a, LayerMask b) {
    return LayerMask(a.value | b.value);
}
/// Intersection.
constexpr LayerMask operator&(LayerMask a, LayerMask b) {
    return LayerMask(a.value & b.value);
}
/// Layers in exactly one of the two.
constexpr LayerMask operator^(LayerMask a, LayerMask b) {
    return LayerMask(a.value ^ b.value);
}
/// Every layer not in the mask.
constexpr LayerMask operator~(LayerMask a) {
    return LayerMask(~a.value);
}
/// Equality.
constexpr bool operator==(LayerMask a, LayerMask b) {
    return a.value == b.value;
}
/// Inequality.
constexpr bool operator!=(LayerMask a, LayerMask b) {
    return a.value != b.value;
}
/// Writes the mask's bits as a number.
std::ostream& operator<<(std::ostream& out, LayerMask mask);

} // namespace eng
