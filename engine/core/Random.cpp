/*
 * Turns a seed into a repeatable stream of 32-bit numbers and derives floats and bounded integers
 * from it. Every draw advances the four-word state, so results depend on the order of calls as
 * well as the seed. Random forwards to one shared generator.
 */
#include "core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace eng {
namespace {

// `k` must stay within 1 to 31, as shifting a 32-bit value by 32 is undefined.
uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void RandomGenerator::InitState(uint32_t seed) {
    // SplitMix64 spreads a small seed over the whole state, as the xoshiro authors recommend.
    uint64_t sm = seed;
    uint64_t a = SplitMix64(sm);
    uint64_t b = SplitMix64(sm);
    _state[0] = static_cast<uint32_t>(a);
    _state[1] = static_cast<uint32_t>(a >> 32);
    _state[2] = static_cast<uint32_t>(b);
    _state[3] = static_cast<uint32_t>(b >> 32);
    // The all-zero state is the one fixed point of the generator.
    if ((_state[0] | _state[1] | _state[2] | _state[3]) == 0) _state[0] = 1;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t result = RotateLeft(_state[1] * 5, 7) * 9;
    // Taken before `_state[1]` changes below, because the later xor needs the old value.
    uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 11);
    return result;
}

float RandomGenerator::Value() {
    // 24 bits fit a float exactly, and dividing by 2^24 - 1 (not 2^24) makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
    float value = std::lerp(min, max, Value());
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Lemire's multiply-and-reject: unbiased, and the same numbers on every platform.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    auto low = static_cast<uint32_t>(product);
    // A low half of at least `span` is above any threshold, so the division is skipped. With a
    // span of 6 the threshold is 4: a draw of 0x80000000 gives 3 * 2^32, whose low half 0 is
    // rejected and drawn again.
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

// The entropy seed is taken on first use, even when that first call is InitState, which then
// replaces it.
RandomGenerator& Random::Generator() {
    static RandomGenerator generator(std::random_device{}());
    return generator;
}

void Random::InitState(uint32_t seed) {
    Generator().InitState(seed);
}
float Random::Value() {
    return Generator().Value();
}
float Random::Range(float min, float max) {
    return Generator().Range(min, max);
}
int Random::Range(int min, int max) {
    return Generator().Range(min, max);
}

} // namespace eng
