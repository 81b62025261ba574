#pragma once

namespace eng {

/// The device's vibration: in a browser that supports it, navigator.vibrate; elsewhere nothing happens. Every
/// request is counted, supported or not, so tests and the page's status can see what the game asked for.
class Vibration {
public:
    /// Asks for one pulse of `milliseconds` (kept within 1 … 1000); nothing where vibration is unsupported.
    static void Pulse(int milliseconds);
    /// Requests made since the start (or the last reset).
    static int RequestCount() { return _requests; }
    /// Length of the latest request in milliseconds (0 before the first).
    static int LastPulse() { return _last; }
    /// Forgets the counted requests.
    static void ResetCounts() { _requests = _last = 0; }

private:
    static inline int _requests = 0;
    static inline int _last = 0;
};

} // namespace eng
