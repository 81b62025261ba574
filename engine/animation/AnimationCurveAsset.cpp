#include "animation/AnimationCurveAsset.h"

#include <fstream>
#include <sstream>

namespace eng {

const AnimationCurve* AnimationCurveAsset::Find(std::string_view name) const {
    auto it = curves.find(name);
    return it == curves.end() ? nullptr : &it->second;
}

AnimationCurve AnimationCurveAsset::Get(std::string_view name, const AnimationCurve& fallback) const {
    const AnimationCurve* curve = Find(name);
    return curve ? *curve : fallback;
}

std::unique_ptr<AnimationCurveAsset> AnimationCurveAsset::Parse(std::string_view text, const std::string& name) {
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) throw LoadError(name + ": not valid JSON");
    if (!json.is_object()) throw LoadError(name + ": expected an object");
    auto asset = std::make_unique<AnimationCurveAsset>();
    if (!json.contains("curves")) {
        try {
            asset->curves.emplace("", AnimationCurve::FromJson(json));
        } catch (const FieldError& e) {
            throw LoadError(name + ": " + e.what());
        }
        return asset;
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "curves" || key.starts_with("_") || key.starts_with("//")) continue;
        throw LoadError(name + ": unknown field '" + key + "'");
    }
    const Json& list = json["curves"];
    if (!list.is_object()) throw LoadError(name + ": curves: expected an object of named curves");
    for (const auto& [curveName, value] : list.items()) {
        if (curveName.starts_with("_") || curveName.starts_with("//")) continue;
        try {
            asset->curves.emplace(curveName, AnimationCurve::FromJson(value));
        } catch (const FieldError& e) {
            throw LoadError(name + ": curves." + curveName + ": " + e.what());
        }
    }
    return asset;
}

std::unique_ptr<AnimationCurveAsset> AnimationCurveAsset::LoadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw LoadError(path.string() + ": cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path.string());
}

} // namespace eng
