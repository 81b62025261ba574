#include "platform/EventPump.h"

#include <SDL.h>

#include "core/Screen.h"
#include "input/SdlInput.h"
#include "platform/Window.h"

namespace eng {

void EventPump::UpdateScreenSize(Window& window) {
    // The drawable size, not the window's: on a high-DPI display the picture has more pixels than points.
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
}

void EventPump::Pump(Window& window) {
    int pointsWide = 0, pointsHigh = 0;
    if (window.Handle()) SDL_GetWindowSize(window.Handle(), &pointsWide, &pointsHigh);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
                UpdateScreenSize(window);
                SDL_GetWindowSize(window.Handle(), &pointsWide, &pointsHigh);
            }
            break;
        default:
            SdlInput::Feed(event, pointsWide, pointsHigh);
            break;
        }
    }
}

} // namespace eng
