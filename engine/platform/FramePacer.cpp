#include "platform/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace eng {

FramePacer::FramePacer() : FramePacer(&FramePacer::SteadyNow, &FramePacer::PreciseSleep) {}

FramePacer::FramePacer(Clock clock, Sleeper sleeper) : _clock(std::move(clock)), _sleeper(std::move(sleeper)) {}

double FramePacer::SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FramePacer::PreciseSleep(double seconds) {
#ifdef __EMSCRIPTEN__
    // The browser paces frames and calls us for each one; waiting here would only hold up its page.
    (void)seconds;
    return;
#endif
    if (seconds <= 0.0) return;
    const double until = SteadyNow() + seconds;
    if (seconds > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(seconds - 0.001));
    while (SteadyNow() < until)
        std::this_thread::yield();
}

double FramePacer::Tick() {
    const double now = _clock();
    const double elapsed = _ticked ? now - _last : 0.0;
    _last = now;
    _ticked = true;
    return std::max(elapsed, 0.0);
}

void FramePacer::WaitForNextFrame(int framesPerSecond) {
    if (framesPerSecond <= 0) {
        _scheduled = false;
        return;
    }
    const double period = 1.0 / framesPerSecond;
    const double now = _clock();
    if (!_scheduled) {
        _deadline = now;
        _scheduled = true;
        return;
    }
    _deadline += period;
    // More than a whole frame behind: start the schedule again from now rather than rushing to catch up.
    if (_deadline < now - period) _deadline = now;
    if (_deadline > now) _sleeper(_deadline - now);
}

} // namespace eng
