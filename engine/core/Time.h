#pragma once

namespace eng {

/// Frame timing as the frame loop publishes it. Inside a physics step, DeltaTime is the fixed step.
class Time {
public:
    /// Scaled time of this frame (the fixed step while physics-step hooks run).
    static float DeltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    /// Real time of this frame, unaffected by the time scale.
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    /// Length of one physics step in scaled seconds (0.02 by default).
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { _fixedDeltaTime = step > 0.0001f ? step : 0.0001f; }
    /// Global time scale; 0 freezes scaled time (and physics), real time goes on.
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale > 0.0f ? scale : 0.0f; }
    /// Scaled seconds since the loop started.
    static double TimeSinceStart() { return _time; }
    /// Real seconds since the loop started.
    static double UnscaledTime() { return _unscaledTime; }
    /// Number of frames begun since the loop started (the first frame is 1).
    static int FrameCount() { return _frameCount; }
    /// Whether physics-step hooks are running right now.
    static bool InFixedStep() { return _inFixedStep; }
    /// The longest scaled frame time the physics accumulates, so one slow frame cannot trigger a flood of steps.
    static float MaximumDeltaTime() { return _maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }

private:
    friend class FrameLoop;
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _timeScale = 1.0f;
    static inline float _maximumDeltaTime = 1.0f / 3.0f;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline int _frameCount = 0;
    static inline bool _inFixedStep = false;
};

} // namespace eng
