#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "animation/AnimationCurve.h"
#include "data/Asset.h"

namespace eng {

/// A curve file (.curve.json) holding one or more named curves, shared by the components that reference it:
/// {"curves": {"xPosCurve": {"keys": [[0, 0], [1, 0]]}, "yPosCurve": {"preset": "easeInOut"}}}, or one curve on
/// its own ({"keys": ...} or {"preset": ...}), which is stored under the empty name.
class AnimationCurveAsset : public Asset {
public:
    /// The curves by name.
    std::map<std::string, AnimationCurve, std::less<>> curves;

    /// The curve called `name`, or null.
    const AnimationCurve* Find(std::string_view name) const;
    /// The curve called `name`, or `fallback` when the file has none of that name.
    AnimationCurve Get(std::string_view name, const AnimationCurve& fallback) const;

    /// Reads curve-file text; `name` is used in messages. Throws LoadError naming the file and the place.
    static std::unique_ptr<AnimationCurveAsset> Parse(std::string_view text, const std::string& name);
    /// Reads a curve file; throws LoadError naming the file and the place.
    static std::unique_ptr<AnimationCurveAsset> LoadFile(const std::filesystem::path& path);
};

} // namespace eng
