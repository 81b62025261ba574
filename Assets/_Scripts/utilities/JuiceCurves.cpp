#include "utilities/JuiceCurves.h"

#include <fstream>
#include <iterator>

#include "data/LoadError.h"

namespace Kestrum::_Core::Utilities {

void JuiceCurves::ReflectRecord(eng::RecordBuilder<JuiceCurves>& record) {
    record.Field("effectsPosition", &JuiceCurves::effectsPosition)
        .Field("xPosCurve", &JuiceCurves::xPosCurve)
        .Field("yPosCurve", &JuiceCurves::yPosCurve)
        .Field("zPosCurve", &JuiceCurves::zPosCurve)
        .Field("effectsScale", &JuiceCurves::effectsScale)
        .Field("xScaleCurve", &JuiceCurves::xScaleCurve)
        .Field("yScaleCurve", &JuiceCurves::yScaleCurve)
        .Field("zScaleCurve", &JuiceCurves::zScaleCurve)
        .Field("effectsRotation", &JuiceCurves::effectsRotation)
        .Field("xRotationCurve", &JuiceCurves::xRotationCurve)
        .Field("yRotationCurve", &JuiceCurves::yRotationCurve)
        .Field("zRotationCurve", &JuiceCurves::zRotationCurve);
}

namespace {

// A curve-effect file refers to nothing else, so its reading context only names the file.
class FileContext : public eng::LoadContext {
public:
    explicit FileContext(std::string name) : _name(std::move(name)) {}
    const std::string& FileName() const override { return _name; }
    const std::string& Location() const override { return _location; }
    eng::SceneObject* FindObject(std::string_view) const override { return nullptr; }
    void Defer(std::function<void()> work) override { work(); }

private:
    std::string _name;
    std::string _location;
};

} // namespace

std::unique_ptr<JuiceCurves> JuiceCurves::LoadFile(const std::filesystem::path& fullPath, const std::string& name) {
    std::ifstream file(fullPath, std::ios::binary);
    if (!file) throw eng::LoadError(name + ": file could not be opened");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    eng::Json json;
    try {
        json = eng::Json::parse(text);
    } catch (const std::exception& e) {
        throw eng::LoadError(name + ": not valid JSON: " + e.what());
    }
    auto curves = std::make_unique<JuiceCurves>();
    FileContext context(name);
    try {
        eng::FieldCodec<JuiceCurves>::Read(*curves, json, context);
    } catch (const eng::FieldError& e) {
        throw eng::LoadError(name + ": " + e.what());
    }
    return curves;
}

} // namespace Kestrum::_Core::Utilities
