/*
 * Translates SDL events into the engine's input feeds. Feed sorts an event by type, converts its
 * position to screen pixels with a bottom-left origin and its key or button to the engine's
 * enumeration, then passes it to Input or Touches. Mouse positions arrive in window coordinates
 * and touches as fractions of the window, so each has its own conversion. The one piece of state
 * is the map from SDL finger ids to touch kit ids, filled on finger down and emptied on finger up
 * or Reset.
 */
#include "input/SdlInput.h"

#include <SDL.h>
#include <unordered_map>

#include "core/Screen.h"
#include "input/Input.h"
#include "input/Touches.h"

namespace eng {

namespace {

// An entry exists from a finger's down event to its up event; the value is the id
// Touches::FeedDown returned.
std::unordered_map<SDL_FingerID, int>& FingerIds() {
    static std::unordered_map<SDL_FingerID, int> ids;
    return ids;
}

// Window coordinates can be coarser than screen pixels on high-density displays, hence the scale.
// With an 800x600 window and a 1600x1200 screen, (0, 0) becomes (0.5 * 2, 1200 - 0.5 * 2) = (1,
// 1199). A window size of zero falls back to a scale of 1 instead of dividing by it.
Vector2 MousePixels(int x, int y, int windowWidth, int windowHeight) {
    float sx = windowWidth > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(windowWidth) : 1.0f;
    float sy = windowHeight > 0 ? static_cast<float>(Screen::Height()) / static_cast<float>(windowHeight) : 1.0f;
    // The centre of the pointed-at pixel, flipped to a bottom-left origin: it never lies on a widget's edge.
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(Screen::Height()) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL gives finger positions as 0 to 1 from the top left, so no window size is needed: (0.25,
// 0.25) on a 1600x1200 screen becomes (400, 900).
Vector2 TouchPixels(float x, float y) {
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

// Returns false for a button the engine has no name for, such as the side buttons; nothing is fed
// then.
bool FeedButton(uint8_t sdlButton, bool pressed) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        Input::FeedMouseButton(MouseButton::Left, pressed);
        return true;
    case SDL_BUTTON_RIGHT:
        Input::FeedMouseButton(MouseButton::Right, pressed);
        return true;
    case SDL_BUTTON_MIDDLE:
        Input::FeedMouseButton(MouseButton::Middle, pressed);
        return true;
    default:
        return false;
    }
}

} // namespace

// SDL's letter and digit codes are consecutive, as are the enumerators, so an offset is enough:
// SDLK_c is 2 past SDLK_a and gives A + 2 = C. This relies on KeyCode keeping A to Z and Alpha0 to
// Alpha9 unbroken and in order.
KeyCode SdlInput::TranslateKey(int32_t sdlKey) {
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKey - SDLK_0));
    // The remaining codes share no common offset with KeyCode, so they are paired one by one.
    switch (sdlKey) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_F2:
        return KeyCode::F2;
    case SDLK_F3:
        return KeyCode::F3;
    case SDLK_F4:
        return KeyCode::F4;
    case SDLK_F5:
        return KeyCode::F5;
    case SDLK_F6:
        return KeyCode::F6;
    case SDLK_F7:
        return KeyCode::F7;
    case SDLK_F8:
        return KeyCode::F8;
    case SDLK_F9:
        return KeyCode::F9;
    case SDLK_F10:
        return KeyCode::F10;
    case SDLK_F11:
        return KeyCode::F11;
    case SDLK_F12:
        return KeyCode::F12;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    // Keypad keys stay apart from the digit row and from Return; code that wants either must ask
    // for both.
    case SDLK_KP_0:
        return KeyCode::Keypad0;
    case SDLK_KP_1:
        return KeyCode::Keypad1;
    case SDLK_KP_2:
        return KeyCode::Keypad2;
    case SDLK_KP_3:
        return KeyCode::Keypad3;
    case SDLK_KP_4:
        return KeyCode::Keypad4;
    case SDLK_KP_5:
        return KeyCode::Keypad5;
    case SDLK_KP_6:
        return KeyCode::Keypad6;
    case SDLK_KP_7:
        return KeyCode::Keypad7;
    case SDLK_KP_8:
        return KeyCode::Keypad8;
    case SDLK_KP_9:
        return KeyCode::Keypad9;
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_KP_MULTIPLY:
        return KeyCode::KeypadMultiply;
    case SDLK_KP_DIVIDE:
        return KeyCode::KeypadDivide;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_KP_PERIOD:
        return KeyCode::KeypadPeriod;
    case SDLK_MINUS:
        return KeyCode::Minus;
    case SDLK_EQUALS:
        return KeyCode::Equals;
    case SDLK_COMMA:
        return KeyCode::Comma;
    case SDLK_PERIOD:
        return KeyCode::Period;
    case SDLK_SLASH:
        return KeyCode::Slash;
    case SDLK_SEMICOLON:
        return KeyCode::Semicolon;
    case SDLK_QUOTE:
        return KeyCode::Quote;
    case SDLK_LEFTBRACKET:
        return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
        return KeyCode::RightBracket;
    case SDLK_BACKSLASH:
        return KeyCode::Backslash;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    // None tells Feed to drop the key.
    default:
        return KeyCode::None;
    }
}

// Returns true for every event type handled here, even when the event itself is ignored, and false
// for types that are not input.
bool SdlInput::Feed(const SDL_Event& event, int windowWidth, int windowHeight) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is not a new press.
        if (event.key.repeat != 0) return true;
        // `sym` follows the user's keyboard layout, not the physical position of the key.
        KeyCode key = TranslateKey(event.key.keysym.sym);
        if (key != KeyCode::None) Input::FeedKey(key, event.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events under this id. The finger events deliver the
        // same touch, so letting these through would count it twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        Input::FeedMousePosition(MousePixels(event.motion.x, event.motion.y, windowWidth, windowHeight));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;
        // The position goes first because FeedMouseButton stamps the press with the last fed
        // position and places the mouse finger there; otherwise a click could land where the
        // pointer was before.
        Input::FeedMousePosition(MousePixels(event.button.x, event.button.y, windowWidth, windowHeight));
        FeedButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        return true;
    case SDL_FINGERDOWN: {
        // The opposite case: touches SDL makes up from the mouse. Input plays the mouse finger
        // itself.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        auto& ids = FingerIds();
        // A finger id SDL reuses before we saw its up ends the old finger first.
        if (auto it = ids.find(event.tfinger.fingerId); it != ids.end()) Touches::FeedUp(it->second);
        ids[event.tfinger.fingerId] = Touches::FeedDown(TouchPixels(event.tfinger.x, event.tfinger.y));
        return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        auto& ids = FingerIds();
        auto it = ids.find(event.tfinger.fingerId);
        // A finger with no entry, for example one still down when Reset cleared the map, is
        // ignored until it goes down again.
        if (it == ids.end()) return true;
        // Runs for the up event too, so the finger leaves from its final position.
        Touches::FeedMove(it->second, TouchPixels(event.tfinger.x, event.tfinger.y));
        if (event.type == SDL_FINGERUP) {
            Touches::FeedUp(it->second);
            // Erased last, since `it` still supplies the id for FeedUp.
            ids.erase(it);
        }
        return true;
    }
    default:
        return false;
    }
}

// Touch ids may be handed out again after a reset, so an old entry could steer a different finger.
void SdlInput::Reset() {
    FingerIds().clear();
}

} // namespace eng
