#pragma once

namespace eng {

void ResetEngine();

namespace detail {
/// The screen size; an engine reset restores the headless size.
struct ScreenState {
    int width = 1280;
    int height = 720;
};
} // namespace detail

/// Size of the drawable area in pixels (the window's, or the headless screen's). Screen and UI coordinates have
/// their origin at the bottom-left corner.
class Screen {
public:
    static int Width() { return _state.width; }
    static int Height() { return _state.height; }
    /// Set by the platform layer when the window opens or is resized (and by tests); an engine reset restores
    /// the headless size.
    static void SetSize(int width, int height) {
        _state.width = width > 0 ? width : 1;
        _state.height = height > 0 ? height : 1;
    }

private:
    friend void ResetEngine();
    static inline detail::ScreenState _state;
};

} // namespace eng
