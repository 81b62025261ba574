#pragma once

#include <filesystem>
#include <memory>

#include "animation/AnimationCurve.h"
#include "data/Asset.h"
#include "data/Record.h"

namespace Kestrum::_Core::Utilities {

/// The curves of a curve effect and which parts of the transform they drive: local position, scale and Euler
/// angles (degrees), each component over the effect's ratio 0 to 1. A data file (.juice.json) of these fields;
/// left-out fields keep the defaults, which leave the target at rest.
class JuiceCurves : public eng::Asset {
public:
    bool effectsPosition = false;
    eng::AnimationCurve xPosCurve = eng::AnimationCurve::Linear(0, 0, 1, 0);
    eng::AnimationCurve yPosCurve = eng::AnimationCurve::Linear(0, 0, 1, 0);
    eng::AnimationCurve zPosCurve = eng::AnimationCurve::Linear(0, 0, 1, 0);
    bool effectsScale = false;
    eng::AnimationCurve xScaleCurve = eng::AnimationCurve::Linear(0, 1, 1, 1);
    eng::AnimationCurve yScaleCurve = eng::AnimationCurve::Linear(0, 1, 1, 1);
    eng::AnimationCurve zScaleCurve = eng::AnimationCurve::Linear(0, 1, 1, 1);
    bool effectsRotation = false;
    eng::AnimationCurve xRotationCurve = eng::AnimationCurve::Linear(0, 0, 1, 0);
    eng::AnimationCurve yRotationCurve = eng::AnimationCurve::Linear(0, 0, 1, 0);
    eng::AnimationCurve zRotationCurve = eng::AnimationCurve::Linear(0, 0, 1, 0);

    static void ReflectRecord(eng::RecordBuilder<JuiceCurves>& record);

    /// Reads a curve-effect file; throws LoadError naming the file and the place.
    static std::unique_ptr<JuiceCurves> LoadFile(const std::filesystem::path& fullPath, const std::string& name);
};

} // namespace Kestrum::_Core::Utilities
