#pragma once

#include <functional>

#include "core/Behaviour.h"
#include "core/Event.h"
#include "data/TypeRegistry.h"

namespace Kestrum {

/// Base of every level progress measure: scales the raw share of the job done by the two targets and tells the
/// game how far the player has got and whether painting is going on.
class ProgressHandler : public eng::Behaviour {
public:
    /// Handler of the progress event: the scaled progress (1 means done; not clamped).
    using ProgressEventHandler = std::function<void(float progress)>;

    /// First factor of the share of the job that counts as complete.
    float hardTarget = 0.65f;
    /// Second factor of that share.
    float softTarget = 0.8f;

    /// Raised on a measurement that shows painting going on.
    eng::Event<> OnPaintStarted;
    /// Raised on a measurement that shows no painting.
    eng::Event<> OnPaintEnded;
    /// Raised with the scaled progress after every measurement.
    eng::Event<float> OnProgressChanged;

    /// Raises OnPaintStarted.
    void PaintStarted() { OnPaintStarted.Raise(); }
    /// Raises OnPaintEnded.
    void PaintEnded() { OnPaintEnded.Raise(); }
    /// Raises OnProgressChanged with `progress` unchanged.
    void ProgressChanged(float progress) { OnProgressChanged.Raise(progress); }

    /// The progress a raw share of the job reports: share / (hardTarget * softTarget).
    float ScaledProgress(float rawShare) const { return rawShare / (hardTarget * softTarget); }

    static void Reflect(eng::TypeBuilder<ProgressHandler>& type);

protected:
    ProgressHandler() = default;
};

} // namespace Kestrum
