/*
 * Ties the curve asset to its data file: ReflectRecord names the fields, and LoadFile parses the
 * file and fills a new object from it.
 */
#include "utilities/JuiceCurves.h"

#include "data/DataFile.h"

namespace Kestrum::_Core::Utilities {

void JuiceCurves::ReflectRecord(eng::RecordBuilder<JuiceCurves>& record) {
    // These names are the keys in the data files, so renaming one affects existing files.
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

std::unique_ptr<JuiceCurves> JuiceCurves::LoadFile(const std::filesystem::path& fullPath, const std::string& name) {
    eng::Json json = eng::DataFile::Load(fullPath, name);
    // Reading starts from the defaults: a file that gives only effectsScale and xScaleCurve keeps
    // y and z at 1. If reading throws, the unique_ptr frees the object.
    auto curves = std::make_unique<JuiceCurves>();
    eng::DataFile(name).ReadInto(*curves, json, "");
    return curves;
}

} // namespace Kestrum::_Core::Utilities
