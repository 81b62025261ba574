#pragma once

namespace eng {

class Window;

/// Takes the window's waiting SDL events each frame and hands them on: size changes to Screen, keys, mouse
/// buttons and fingers to the input module, a close request to whoever runs the loop. Losing the focus lets go of
/// every key and mouse button that is down.
class EventPump {
public:
    /// Handles every waiting event of `window`.
    void Pump(Window& window);
    /// Whether the window was asked to close (its close button, or the system's quit request).
    bool CloseRequested() const { return _closeRequested; }
    /// Lets go of every key and mouse button that is down (the window lost the focus).
    static void ReleaseHeldInput();

private:
    void UpdateScreenSize(Window& window);
    bool _closeRequested = false;
};

} // namespace eng
