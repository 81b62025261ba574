#include "platform/EventPump.h"

#include <SDL.h>

#include "core/Screen.h"
#include "input/Input.h"
#include "input/SdlInput.h"
#include "platform/Window.h"

namespace eng {

void EventPump::UpdateScreenSize(Window& window) {
    // The drawable size, not the window's: on a high-DPI display the picture has more pixels than points.
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    Screen::SetPixelRatio(window.PixelRatio());
}

void EventPump::ReleaseHeldInput() {
    // Releases that happen while another window has the focus never reach us; without this a key held during
    // the switch would stay down for good.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        if (Input::GetKey(static_cast<KeyCode>(k))) Input::FeedKey(static_cast<KeyCode>(k), false);
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        if (Input::GetMouseButton(b)) Input::FeedMouseButton(b, false);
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
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseHeldInput();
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
