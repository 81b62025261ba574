#pragma once

#include <cstdint>

#include "input/KeyCode.h"

union SDL_Event;

namespace eng {

/// Turns SDL events into the input module's feeds: keys, mouse buttons and motion, touch fingers. The event pump
/// hands it every event; it takes the ones about input and leaves the rest.
class SdlInput {
public:
    /// Feeds one event. Mouse coordinates are in window points, top-left origin; with the window's size in points
    /// they are scaled to the drawable's pixels (Screen), else taken as pixels. Touch coordinates are 0..1 of the
    /// drawable. Returns whether the event was an input event. Mouse events that SDL makes up from touches (and
    /// touches made up from the mouse) are skipped, so a finger is never counted twice.
    static bool Feed(const SDL_Event& event, int windowWidth = 0, int windowHeight = 0);
    /// The key code for an SDL key symbol (SDL_Keycode), or KeyCode::None.
    static KeyCode TranslateKey(int32_t sdlKey);
    /// Forgets which SDL fingers are down.
    static void Reset();
};

} // namespace eng
