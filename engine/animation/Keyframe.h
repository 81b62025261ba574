#pragma once

namespace eng {

/// One key of an animation curve: a value at a time, with the slopes the curve has arriving at and leaving it.
/// An infinite out-tangent (or the next key's infinite in-tangent) holds the value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    /// A key at time 0 with value 0 and flat tangents.
    constexpr Keyframe() = default;
    /// A key with the given time, value and tangents (flat by default).
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

    constexpr bool operator==(const Keyframe&) const = default;
};

} // namespace eng
