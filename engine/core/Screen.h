#pragma once

namespace eng {

/// Size of the drawable area in pixels (the window's, or the headless screen's). Screen and UI coordinates have
/// their origin at the bottom-left corner.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    /// Set by the platform layer when the window opens or is resized (and by tests).
    static void SetSize(int width, int height) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
    }

private:
    static inline int _width = 1280;
    static inline int _height = 720;
};

} // namespace eng
