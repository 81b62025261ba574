/*
 * Evaluates keyframed curves and converts them to and from JSON. FromJson() reads explicit keys or
 * a preset, and both paths end in the constructor that sorts the keys, which Evaluate() needs for
 * its binary search. A tangent that is not finite marks a step: the reader turns "step" into
 * infinity, Evaluate() holds the earlier value, and the writer turns it back into "step".
 * Evaluation runs in float and falls back to double only when the float result is not finite.
 */
#include "animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/DataFile.h"
#include "data/FieldDescription.h"

namespace eng {
namespace {

// Prefixes a FieldError from inside a value with where in the value it happened.
template <class F>
auto At(const std::string& place, F&& read) {
    try {
        return read();
    } catch (const FieldError& e) {
        std::string inner = e.what();
        // Nested calls build the path from the inside out. A bad value in the third key starts as
        // "[1]: ..." and becomes "keys[2][1]: ...", with no colon between because the inner text
        // starts with a bracket; a named place gives "keys[2]: time: ...".
        throw FieldError(place + (inner.starts_with("[") ? "" : ": ") + inner);
    }
}

float ReadTangent(const Json& j) {
    if (j.is_string() && j.get<std::string>() == "step") return std::numeric_limits<float>::infinity();
    return detail::ReadFloat(j);
}

// Accepts a key as an array or as an object. Tangents left out keep the defaults of Keyframe,
// while time and value are required in either form.
Keyframe ReadKey(const Json& j) {
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4)
            throw FieldError("expected [time, value] or [time, value, inTangent, outTangent]");
        Keyframe key;
        key.time = At("[0]", [&] { return detail::ReadFloat(j[0]); });
        key.value = At("[1]", [&] { return detail::ReadFloat(j[1]); });
        if (j.size() == 4) {
            key.inTangent = At("[2]", [&] { return ReadTangent(j[2]); });
            key.outTangent = At("[3]", [&] { return ReadTangent(j[3]); });
        }
        return key;
    }
    if (j.is_object()) {
        Keyframe key;
        bool hasTime = false, hasValue = false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& name = it.key();
            const Json& value = it.value();
            if (DataFile::IsComment(name)) continue;
            if (name == "time") {
                key.time = At("time", [&] { return detail::ReadFloat(value); });
                hasTime = true;
            } else if (name == "value") {
                key.value = At("value", [&] { return detail::ReadFloat(value); });
                hasValue = true;
            } else if (name == "inTangent")
                key.inTangent = At("inTangent", [&] { return ReadTangent(value); });
            else if (name == "outTangent")
                key.outTangent = At("outTangent", [&] { return ReadTangent(value); });
            else
                throw FieldError(name + ": unknown key");
        }
        if (!hasTime || !hasValue) throw FieldError("a key needs \"time\" and \"value\"");
        return key;
    }
    throw FieldError(std::string("expected a key, found ") + detail::JsonKind(j));
}

std::array<float, 2> ReadPoint(const Json& j) {
    return detail::ReadFloats<2>(j);
}

// Keys far apart or steep tangents overflow float arithmetic (an infinite span, then NaN); the same curve in
// double, held to the float range.
float EvaluateWide(const Keyframe& a, const Keyframe& b, float time) {
    // Keys at -3e38 and 3e38 have an infinite float span but one of 6e38 in double.
    double span = static_cast<double>(b.time) - a.time;
    double s = (static_cast<double>(time) - a.time) / span;
    double s2 = s * s;
    double s3 = s2 * s;
    double value = (2.0 * s3 - 3.0 * s2 + 1.0) * a.value + (s3 - 2.0 * s2 + s) * span * a.outTangent +
                   (-2.0 * s3 + 3.0 * s2) * b.value + (s3 - s2) * span * b.inTangent;
    // std::clamp would let NaN through, so it is caught first.
    if (std::isnan(value)) return a.value;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys_) : keys(std::move(keys_)) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Ends given in reverse order work too: the slope is the same either way and the constructor sorts
// the keys.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    // Ends far apart overflow the float quotient; an infinite slope would read as a step.
    if (!std::isfinite(slope)) {
        // From (0, -3e38) to (1, 3e38) the float difference is infinite; the double quotient is
        // 6e38, then held to the largest float.
        double wide = (static_cast<double>(v1) - v0) / (static_cast<double>(t1) - t0);
        constexpr double kMax = std::numeric_limits<float>::max();
        slope = std::isnan(wide) ? 0.0f : static_cast<float>(std::clamp(wide, -kMax, kMax));
    }
    return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({Keyframe(0.0f, value)});
}

// Finds the two keys around the time and blends them with the cubic Hermite weights. Between flat
// keys (0, 0) and (1, 1) at time 0.25, h01 is -2 * 0.015625 + 3 * 0.0625 = 0.15625 and the other
// terms are zero, so that is the result.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    const Keyframe& first = keys.front();
    // Written as "not after" so that a NaN time lands here too instead of in the search below.
    if (!(time > first.time)) return first.value;
    const Keyframe& last = keys.back();
    if (time >= last.time) return last.value;

    // upper_bound skips keys at exactly this time, so at a time shared by several inner keys the
    // last of them becomes a.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    if (next == keys.begin() || next == keys.end()) return last.value; // only when keys are out of order
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    // A step on either side of the segment holds the earlier value until b's time is reached.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, while s runs from 0 to 1, so they are scaled by the
    // span.
    float result = h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
    if (std::isfinite(result)) return result;
    return EvaluateWide(a, b, time);
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at =
        std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    // lower_bound yields the first key that is not earlier than the new one, so a key at an equal
    // time can only be found here.
    if (at != keys.end() && at->time == key.time) return -1;
    auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= Length()) return -1;
    // Erased first, so that the key's old position neither affects the search nor shifts the
    // returned index. Moving the key at 0 to 1.5 among keys at 0, 1 and 2 searches {1, 2}, inserts
    // before 2 and returns 1.
    keys.erase(keys.begin() + index);
    // An equal time is accepted here, and the key goes after those already at that time.
    auto at =
        std::upper_bound(keys.begin(), keys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    auto newIndex = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(newIndex);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    keys.erase(keys.begin() + index);
}

AnimationCurve AnimationCurve::FromJson(const Json& json) {
    if (!json.is_object())
        throw FieldError(std::string("expected a curve object {\"keys\": [...]} or {\"preset\": ...}, found ") +
                         detail::JsonKind(json));
    // Entries are gathered first and judged afterwards, so the checks on their combination do not
    // depend on the order of names. The pointers refer into json and are used only during this
    // call.
    const Json* keysJson = nullptr;
    const Json* presetJson = nullptr;
    const Json* startJson = nullptr;
    const Json* endJson = nullptr;
    const Json* valueJson = nullptr;
    for (const auto& [name, value] : json.items()) {
        if (DataFile::IsComment(name)) continue;
        if (name == "keys")
            keysJson = &value;
        else if (name == "preset")
            presetJson = &value;
        else if (name == "start")
            startJson = &value;
        else if (name == "end")
            endJson = &value;
        else if (name == "value")
            valueJson = &value;
        else
            throw FieldError(name + ": unknown key");
    }
    if (keysJson && presetJson) throw FieldError("a curve has either \"keys\" or \"preset\", not both");

    if (keysJson) {
        if (startJson || endJson || valueJson) throw FieldError("\"start\", \"end\" and \"value\" belong to presets");
        if (!keysJson->is_array())
            throw FieldError(std::string("keys: expected an array, found ") + detail::JsonKind(*keysJson));
        std::vector<Keyframe> keys;
        keys.reserve(keysJson->size());
        for (size_t i = 0; i < keysJson->size(); ++i)
            keys.push_back(At("keys[" + std::to_string(i) + "]", [&] { return ReadKey((*keysJson)[i]); }));
        return AnimationCurve(std::move(keys));
    }
    if (!presetJson) throw FieldError("a curve needs \"keys\" or \"preset\"");
    if (!presetJson->is_string())
        throw FieldError(std::string("preset: expected a string, found ") + detail::JsonKind(*presetJson));
    std::string preset = presetJson->get<std::string>();
    if (preset == "constant") {
        if (startJson || endJson) throw FieldError("the constant preset takes only \"value\"");
        float value = valueJson ? At("value", [&] { return detail::ReadFloat(*valueJson); }) : 0.0f;
        return Constant(value);
    }
    if (preset != "linear" && preset != "easeInOut")
        throw FieldError("preset: unknown preset '" + preset + "' (linear, easeInOut or constant)");
    if (valueJson) throw FieldError("\"value\" belongs to the constant preset");
    // Either end may be left out; a lone "end" of [2, 5] gives a curve from (0, 0) to (2, 5).
    std::array<float, 2> start{0.0f, 0.0f}, end{1.0f, 1.0f};
    if (startJson) start = At("start", [&] { return ReadPoint(*startJson); });
    if (endJson) end = At("end", [&] { return ReadPoint(*endJson); });
    return preset == "linear" ? Linear(start[0], start[1], end[0], end[1])
                              : EaseInOut(start[0], start[1], end[0], end[1]);
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& curve) {
    // Evaluate() treats all tangents that are not finite alike, so one word can stand for them.
    auto number = [](float v) { return std::isfinite(v) ? detail::ShortestFloat(v) : Json("step"); };
    Json keys = Json::array();
    for (const Keyframe& k : curve.keys)
        keys.push_back(Json::array({number(k.time), number(k.value), number(k.inTangent), number(k.outTangent)}));
    return Json{{"keys", keys}};
}

} // namespace eng
