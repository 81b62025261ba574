#pragma once

namespace eng {

void ResetEngine();

namespace detail {
/// The frame loop's published timing; all of it starts over at an engine reset.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    int frameCount = 0;
    bool inFixedStep = false;
};
} // namespace detail

/// Frame timing as the frame loop publishes it. Inside a physics step, DeltaTime is the fixed step.
class Time {
public:
    /// Scaled time of this frame (the fixed step while physics-step hooks run).
    static float DeltaTime() { return _state.inFixedStep ? _state.fixedDeltaTime : _state.deltaTime; }
    /// Real time of this frame, unaffected by the time scale.
    static float UnscaledDeltaTime() { return _state.unscaledDeltaTime; }
    /// Length of one physics step in scaled seconds (0.02 by default).
    static float FixedDeltaTime() { return _state.fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { _state.fixedDeltaTime = step > 0.0001f ? step : 0.0001f; }
    /// Global time scale; 0 freezes scaled time (and physics), real time goes on.
    static float TimeScale() { return _state.timeScale; }
    static void SetTimeScale(float scale) { _state.timeScale = scale > 0.0f ? scale : 0.0f; }
    /// Scaled seconds since the loop started.
    static double TimeSinceStart() { return _state.time; }
    /// Real seconds since the loop started.
    static double UnscaledTime() { return _state.unscaledTime; }
    /// Number of frames begun since the loop started (the first frame is 1).
    static int FrameCount() { return _state.frameCount; }
    /// Whether physics-step hooks are running right now.
    static bool InFixedStep() { return _state.inFixedStep; }
    /// The longest scaled frame time the physics accumulates, so one slow frame cannot trigger a flood of steps.
    static float MaximumDeltaTime() { return _state.maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) { _state.maximumDeltaTime = seconds; }

private:
    friend class FrameLoop;
    static inline detail::TimeState _state;
};

} // namespace eng
