#pragma once

#include "input/KeyCode.h"
#include "math/Vector2.h"

namespace eng {

/// Keyboard keys and mouse buttons as seen by the current frame. The platform's event pump (or synthetic input)
/// feeds changes at any time; Commit (the input phase, once per frame) applies them. A key pressed and released
/// between two frames still reports GetKeyDown (and GetKeyUp) in the next frame, with GetKey false.
class Input {
public:
    /// Whether the key is held down now.
    static bool GetKey(KeyCode key);
    /// Whether the key went down in this frame.
    static bool GetKeyDown(KeyCode key);
    /// Whether the key was released in this frame.
    static bool GetKeyUp(KeyCode key);
    /// Whether any key went down in this frame.
    static bool AnyKeyDown();

    /// Whether the mouse button is held down now.
    static bool GetMouseButton(MouseButton button);
    /// Whether the mouse button went down in this frame.
    static bool GetMouseButtonDown(MouseButton button);
    /// Whether the mouse button was released in this frame.
    static bool GetMouseButtonUp(MouseButton button);
    /// The mouse pointer in screen pixels, origin bottom-left.
    static Vector2 MousePosition();

    /// A key was pressed (`pressed`) or released.
    static void FeedKey(KeyCode key, bool pressed);
    /// A mouse button was pressed or released at the pointer's position; the left one also drives the mouse finger
    /// of the touch kit.
    static void FeedMouseButton(MouseButton button, bool pressed);
    /// The mouse pointer moved to `position` (screen pixels, origin bottom-left).
    static void FeedMousePosition(Vector2 position);

    /// Applies the queued changes: the input phase calls this once per frame.
    static void Commit();
    /// Forgets every key, button and queued change.
    static void Reset();

private:
    friend class Touches;
    static void LiftMouseFinger();
    static void PlaceMouseFinger();
};

} // namespace eng
