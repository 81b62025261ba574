#pragma once

#include "core/Hash128.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/Record.h"
#include "utilities/HashMaker.h"
#include "utilities/JuiceCurves.h"

namespace Kestrum::_Core::Utilities {

/// A curve effect: which transform, which curves, how long. A record kept in a component's fields; its hash
/// is its identity among the running effects.
struct Juice {
    eng::Hash128 hash = HashMaker::GenerateHash();
    eng::Ref<eng::Transform> targetTransform;
    eng::Ref<JuiceCurves> juiceCurves;
    /// Seconds; expected to be greater than 0.
    float duration = 0.2f;

    /// Plays the effect through the one JuiceManager (restarting it if it is already running).
    void Run() const;
    /// Ends the effect now, leaving the target at the curves' end values. Throws std::out_of_range when it is
    /// not running.
    void Stop() const;

    static void ReflectRecord(eng::RecordBuilder<Juice>& record);
};

} // namespace Kestrum::_Core::Utilities
