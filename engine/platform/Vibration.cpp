#include "platform/Vibration.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Only where the page's navigator has vibrate (not every browser does, and a desktop one ignores it); a refusal or
// an exception is the browser's to make, never the game's problem.
// clang-format off
EM_JS(void, vanto_vibrate, (int milliseconds), {
    try {
        if (typeof navigator != 'undefined' && typeof navigator.vibrate == 'function') navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
// clang-format on
#endif

namespace eng {

void Vibration::Pulse(int milliseconds) {
    const int ms = std::clamp(milliseconds, 1, 1000);
    ++_requests;
    _last = ms;
#ifdef __EMSCRIPTEN__
    vanto_vibrate(ms);
#endif
}

} // namespace eng
