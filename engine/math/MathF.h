#pragma once

#include <limits>

namespace eng::math {

/// Pi as a 32-bit float.
inline constexpr float Pi = 3.14159265358979f;
/// Degrees to radians; the exact factor the game's Euler-angle data were authored with.
inline constexpr float Deg2Rad = 0.017453292f;
/// Radians to degrees.
inline constexpr float Rad2Deg = 57.29578f;
/// The engine's smallest positive float: the smallest subnormal, not the smallest normal float. A test such as
/// `n·n < Epsilon` is therefore true only for an exactly zero n·n, so even a tiny but non-zero normal still counts.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
/// Positive infinity.
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
/// Negative infinity.
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

/// `v` limited to [lo, hi]; below lo gives lo, otherwise the smaller of v and hi.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// `v` limited to [lo, hi].
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// `v` limited to [0, 1].
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
/// a + (b − a)·t with t limited to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
/// a + (b − a)·t for any t.
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Where `v` lies between a and b as a fraction in [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

/// `t` wrapped into [0, length]: t − ⌊t / length⌋·length (so negative t wraps from the top).
float Repeat(float t, float length);
/// `t` bounced back and forth between 0 and length.
float PingPong(float t, float length);
/// Nearest whole number; an exact half goes to the even neighbour (0.5 → 0, 1.5 → 2, −0.5 → −0).
float RoundHalfEven(float v);
/// RoundHalfEven as an int; `v` must lie within the int range, as for the two below.
int RoundToInt(float v);
/// Smallest whole number not below `v`, as an int.
int CeilToInt(float v);
/// Largest whole number not above `v`, as an int.
int FloorToInt(float v);
/// 1 for zero and positive values, −1 for negative ones (and for NaN).
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
/// Whether a and b are equal up to a relative tolerance of 1e-6 (absolute near zero).
bool Approximately(float a, float b);
/// `current` moved toward `target` by at most `maxDelta`, landing exactly on target when within reach.
float MoveTowards(float current, float target, float maxDelta);
/// Shortest signed difference from angle a to angle b in degrees, in (−180, 180].
float DeltaAngle(float a, float b);
/// MoveTowards for angles in degrees, taking the short way round.
float MoveTowardsAngle(float current, float target, float maxDelta);
/// Lerp for angles in degrees, taking the short way round (t limited to [0, 1]).
float LerpAngle(float a, float b, float t);
/// Critically damped spring step from current toward target; `velocity` is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

} // namespace eng::math
