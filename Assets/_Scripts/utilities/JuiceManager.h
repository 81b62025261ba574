#pragma once

#include <unordered_map>

#include "core/Hash128.h"
#include "core/Routine.h"
#include "framework/Singleton.h"
#include "utilities/Juice.h"

namespace Kestrum::_Core::Utilities {

/// Plays curve effects as frame routines, one running effect per hash.
class JuiceManager : public Kestrum::_Core::Helpers::Singleton<JuiceManager> {
public:
    /// Starts the effect (its first step runs now). An effect already running under the same hash is stopped
    /// first, so one routine at most writes the target.
    void Run(const Juice& juiceToRun);
    /// Stops the running effect and writes its values at ratio 1. Throws std::out_of_range when none runs under
    /// the juice's hash; then nothing is stopped or written.
    void Stop(const Juice& juice);
    /// Whether an effect runs under this hash.
    bool IsRunning(const eng::Hash128& hash) const { return _juiceRoutines.contains(hash); }

private:
    eng::Routine Effect(Juice juice);
    static void EvaluateValues(const Juice& juice, float ratio);

    std::unordered_map<eng::Hash128, eng::RoutineHandle> _juiceRoutines;
};

} // namespace Kestrum::_Core::Utilities
