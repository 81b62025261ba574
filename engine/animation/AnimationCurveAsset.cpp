/*
 * Parses a curve file into a map of named curves and looks them up by name. LoadFile() reads the
 * text and hands it to Parse(), which accepts either a "curves" object or a single bare curve.
 * Parsing goes through a DataFile made with the file's name, so that messages can say where a
 * problem is.
 */
#include "animation/AnimationCurveAsset.h"

#include "data/DataFile.h"

namespace eng {

// The pointer leads into the map and goes stale when its entry or the asset is destroyed; Get()
// returns a copy instead.
const AnimationCurve* AnimationCurveAsset::Find(std::string_view name) const {
    auto it = curves.find(name);
    return it == curves.end() ? nullptr : &it->second;
}

AnimationCurve AnimationCurveAsset::Get(std::string_view name, const AnimationCurve& fallback) const {
    const AnimationCurve* curve = Find(name);
    return curve ? *curve : fallback;
}

std::unique_ptr<AnimationCurveAsset> AnimationCurveAsset::Parse(std::string_view text, const std::string& name) {
    Json json = DataFile::Parse(text, name);
    DataFile file(name);
    if (!json.is_object()) file.Fail("", "expected an object");
    auto asset = std::make_unique<AnimationCurveAsset>();
    if (!json.contains("curves")) {
        try {
            asset->curves.emplace("", AnimationCurve::FromJson(json));
        } catch (const FieldError& e) {
            // FromJson() knows only the place within the curve; this adds the file.
            file.Fail("", e.what());
        }
        return asset;
    }
    file.CheckKeys(json, {"curves"}, "");
    const Json& list = json["curves"];
    if (!list.is_object()) file.Fail("curves", "expected an object of named curves");
    for (const auto& [curveName, value] : list.items()) {
        if (DataFile::IsComment(curveName)) continue;
        asset->curves.emplace(curveName, file.Read<AnimationCurve>(value, "curves." + curveName));
    }
    return asset;
}

std::unique_ptr<AnimationCurveAsset> AnimationCurveAsset::LoadFile(const std::filesystem::path& path) {
    return Parse(DataFile::ReadText(path, path.generic_string()), path.generic_string());
}

} // namespace eng
