#pragma once

#include <functional>

namespace eng {

/// Measures real frame times and holds frames to a target rate when vertical sync does not do it.
class FramePacer {
public:
    /// Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    /// Blocks for about the given number of seconds.
    using Sleeper = std::function<void(double seconds)>;

    /// A pacer on the steady clock that really sleeps.
    FramePacer();
    /// A pacer on a given clock and sleeper (tests drive it with a fake clock).
    FramePacer(Clock clock, Sleeper sleeper);

    /// Real seconds since the previous call (0 on the first). Not capped: the frame loop caps the scaled time,
    /// while the unscaled time stays the real time that passed.
    double Tick();
    /// Waits until the next frame is due at `framesPerSecond`; does not wait when the rate is 0 or less. A frame
    /// that ran late moves the schedule on instead of being made up by a burst of short frames.
    void WaitForNextFrame(int framesPerSecond);

    /// Sleeps until `seconds` from now on the steady clock: the thread sleeps for most of it and yields for the
    /// last millisecond, since sleeps on a desktop kernel overshoot by about that much.
    static void PreciseSleep(double seconds);
    /// Seconds on the steady clock.
    static double SteadyNow();

private:
    Clock _clock;
    Sleeper _sleeper;
    double _last = 0.0;
    bool _ticked = false;
    double _deadline = 0.0;
    bool _scheduled = false;
};

} // namespace eng
