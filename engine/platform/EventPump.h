#pragma once

namespace eng {

class Window;

/// Takes the window's waiting SDL events each frame and hands them on: size changes to Screen, keys, mouse
/// buttons and fingers to the input module, a close request to whoever runs the loop.
class EventPump {
public:
    /// Handles every waiting event of `window`.
    void Pump(Window& window);
    /// Whether the window was asked to close (its close button, or the system's quit request).
    bool CloseRequested() const { return _closeRequested; }

private:
    void UpdateScreenSize(Window& window);
    bool _closeRequested = false;
};

} // namespace eng
