#pragma once

#include <cstdint>

namespace eng {

/// An independent stream of pseudo-random numbers (xoshiro128**); the same seed gives the same numbers everywhere.
class RandomGenerator {
public:
    /// A stream started from the default seed 0.
    RandomGenerator() : RandomGenerator(0) {}
    /// A stream started from `seed`.
    explicit RandomGenerator(uint32_t seed) { InitState(seed); }

    /// Restarts the stream from `seed`.
    void InitState(uint32_t seed);
    /// The next raw 32 random bits.
    uint32_t NextUInt();
    /// A uniform float in [0, 1], both ends included.
    float Value();
    /// A uniform float between `min` and `max`, both ends included; the bounds may come in either order.
    float Range(float min, float max);
    /// A uniform integer in [min, max), upper bound excluded; `min` when `max <= min`.
    int Range(int min, int max);

private:
    uint32_t _state[4];
};

/// The process-wide random source; seeded from the operating system's entropy until InitState is called.
class Random {
public:
    /// Restarts the process-wide stream from `seed`.
    static void InitState(uint32_t seed);
    /// A uniform float in [0, 1], both ends included.
    static float Value();
    /// A uniform float between `min` and `max`, both ends included.
    static float Range(float min, float max);
    /// A uniform integer in [min, max), upper bound excluded; `min` when `max <= min`.
    static int Range(int min, int max);
    /// The generator behind the static operations.
    static RandomGenerator& Generator();
};

} // namespace eng
