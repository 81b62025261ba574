#pragma once

#include <string>
#include <vector>

#include "animation/Keyframe.h"
#include "data/FieldCodec.h"

namespace eng {

/// A keyframed float curve: cubic Hermite between neighbouring keys, the first key's value before the first key
/// and the last key's value after the last one. An empty curve is 0 everywhere. Keys are kept in ascending time;
/// code that edits `keys` directly must keep that order (AddKey and the constructors do).
class AnimationCurve {
public:
    /// The keys in ascending time.
    std::vector<Keyframe> keys;

    /// An empty curve (0 everywhere).
    AnimationCurve() = default;
    /// A curve through `keys`, which are put into ascending time (keys at equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// The straight line from (t0, v0) to (t1, v1); both keys carry its slope (flat when t0 equals t1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// The smooth step from (t0, v0) to (t1, v1): flat at both keys, 3s² − 2s³ of the way at s = (t − t0)/(t1 − t0).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The curve that is `value` everywhere.
    static AnimationCurve Constant(float value);

    /// The curve's value at `time`.
    float Evaluate(float time) const;

    /// Inserts `key` at its place in time and returns its index; a key at exactly the time of an existing key is
    /// refused (returns -1), as two keys at one time would make a jump that no editor shows.
    int AddKey(Keyframe key);
    /// Inserts a key with flat tangents; see AddKey(Keyframe).
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    /// Replaces the key at `index` by `key`, re-sorting; returns its new index, or -1 for an index out of range.
    int MoveKey(int index, Keyframe key);
    /// Removes the key at `index` (an index out of range does nothing).
    void RemoveKey(int index);
    /// Number of keys.
    int Length() const { return static_cast<int>(keys.size()); }

    /// Reads a curve from its JSON form: {"keys": [[time, value], [time, value, inTangent, outTangent], ...]}
    /// (a key may also be {"time", "value", "inTangent", "outTangent"}; a tangent "step" holds the value), or a
    /// preset {"preset": "linear" | "easeInOut", "start": [t0, v0], "end": [t1, v1]} (default (0, 0) to (1, 1))
    /// or {"preset": "constant", "value": v}. Throws FieldError naming the place inside the value.
    static AnimationCurve FromJson(const Json& json);

    bool operator==(const AnimationCurve&) const = default;
};

/// Curves in scene and prefab files use AnimationCurve::FromJson's form.
template <>
struct FieldCodec<AnimationCurve> {
    static std::string TypeName() { return "AnimationCurve"; }
    static void Read(AnimationCurve& out, const Json& j, LoadContext&) { out = AnimationCurve::FromJson(j); }
    /// The curve as {"keys": [[time, value, inTangent, outTangent], ...]} (for the type catalogue).
    static Json Write(const AnimationCurve& curve);
};

} // namespace eng
