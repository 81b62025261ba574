/*
 * Turns input changes fed at any moment into a state that holds still between commits. The Feed
 * methods append to a queue, Commit replays it in order, and the Get methods read only the result.
 * The feeds also keep their own view of the pointer and buttons, ahead of the committed one,
 * because a button event is stamped with the pointer position at feed time and the mouse finger
 * follows the feeds directly.
 */
#include "input/Input.h"

#include <array>
#include <vector>

#include "input/Touches.h"

namespace eng {

namespace {

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
constexpr size_t kButtonCount = 3;

struct Flags {
    bool held = false;
    bool down = false;
    bool up = false;
};

enum class EventKind { Key, Button, Pointer };

struct InputEvent {
    EventKind kind;
    int code;
    bool pressed;
    Vector2 position;
};

struct InputState {
    std::array<Flags, kKeyCount> keys{};
    std::array<Flags, kButtonCount> buttons{};
    Vector2 mouse;
    bool anyKeyDown = false;
    std::vector<InputEvent> queue;
    // What the feeds have seen so far, ahead of the committed state.
    Vector2 fedMouse;
    std::array<bool, kButtonCount> fedButtons{};
    // Touch kit id of the finger the mouse is playing, or -1 while there is none.
    int mouseFinger = -1;
};

InputState& State() {
    static InputState state;
    return state;
}

// Values outside the enumeration, negative ones included since the cast makes them huge, fall back
// to slot 0 (None). FeedKey refuses that slot, so asking about an unknown key reads false.
size_t KeyIndex(KeyCode key) {
    auto index = static_cast<size_t>(key);
    return index < kKeyCount ? index : 0;
}

// Index 0 is the left button here, so an invalid button is reported as kButtonCount and callers
// must check for it before indexing.
size_t ButtonIndex(MouseButton button) {
    auto index = static_cast<size_t>(button);
    return index < kButtonCount ? index : kButtonCount;
}

// Only a real change sets an edge: a second press while held does nothing. Press and release in
// one commit leave held false with both down and up true.
void Apply(Flags& flags, bool pressed) {
    if (pressed && !flags.held) {
        flags.held = true;
        flags.down = true;
    } else if (!pressed && flags.held) {
        flags.held = false;
        flags.up = true;
    }
}

} // namespace

bool Input::GetKey(KeyCode key) {
    return State().keys[KeyIndex(key)].held;
}
bool Input::GetKeyDown(KeyCode key) {
    return State().keys[KeyIndex(key)].down;
}
bool Input::GetKeyUp(KeyCode key) {
    return State().keys[KeyIndex(key)].up;
}
bool Input::AnyKeyDown() {
    return State().anyKeyDown;
}

bool Input::GetMouseButton(MouseButton button) {
    size_t i = ButtonIndex(button);
    return i < kButtonCount && State().buttons[i].held;
}
bool Input::GetMouseButtonDown(MouseButton button) {
    size_t i = ButtonIndex(button);
    return i < kButtonCount && State().buttons[i].down;
}
bool Input::GetMouseButtonUp(MouseButton button) {
    size_t i = ButtonIndex(button);
    return i < kButtonCount && State().buttons[i].up;
}
Vector2 Input::MousePosition() {
    return State().mouse;
}

void Input::FeedKey(KeyCode key, bool pressed) {
    if (KeyIndex(key) == 0) return;
    State().queue.push_back({EventKind::Key, static_cast<int>(key), pressed, Vector2()});
}

void Input::FeedMouseButton(MouseButton button, bool pressed) {
    auto& s = State();
    size_t i = ButtonIndex(button);
    if (i >= kButtonCount) return;
    s.fedButtons[i] = pressed;
    s.queue.push_back({EventKind::Button, static_cast<int>(i), pressed, s.fedMouse});
    if (button != MouseButton::Left || !Touches::MouseAsFinger()) return;
    if (pressed)
        PlaceMouseFinger();
    else
        LiftMouseFinger();
}

void Input::FeedMousePosition(Vector2 position) {
    auto& s = State();
    s.fedMouse = position;
    s.queue.push_back({EventKind::Pointer, 0, false, position});
    if (s.mouseFinger >= 0) Touches::FeedMove(s.mouseFinger, position);
}

// Does nothing while a mouse finger exists or the left button is up in the feeds, so repeated
// calls cannot place a second finger.
void Input::PlaceMouseFinger() {
    auto& s = State();
    if (s.mouseFinger < 0 && s.fedButtons[0]) s.mouseFinger = Touches::FeedDown(s.fedMouse);
}

void Input::LiftMouseFinger() {
    auto& s = State();
    if (s.mouseFinger < 0) return;
    Touches::FeedUp(s.mouseFinger);
    s.mouseFinger = -1;
}

void Input::Commit() {
    auto& s = State();
    s.anyKeyDown = false;
    // The edges of the previous frame must go before the replay, which sets the new ones; held
    // carries over.
    for (auto& k : s.keys)
        k.down = k.up = false;
    for (auto& b : s.buttons)
        b.down = b.up = false;
    for (const InputEvent& e : s.queue) {
        switch (e.kind) {
        case EventKind::Key:
            Apply(s.keys[static_cast<size_t>(e.code)], e.pressed);
            break;
        case EventKind::Button:
            Apply(s.buttons[static_cast<size_t>(e.code)], e.pressed);
            s.mouse = e.position;
            break;
        case EventKind::Pointer:
            s.mouse = e.position;
            break;
        }
    }
    s.queue.clear();
    // Counts keys only; mouse buttons do not set it.
    for (const auto& k : s.keys)
        s.anyKeyDown = s.anyKeyDown || k.down;
}

// Forgets the mouse finger without lifting it; the module's reset handler resets Touches right
// after.
void Input::Reset() {
    State() = InputState();
}

} // namespace eng
