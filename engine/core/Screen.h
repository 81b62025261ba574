#pragma once

namespace eng {

void ResetEngine();

namespace detail {
/// The screen size; an engine reset restores the headless size.
struct ScreenState {
    int width = 1280;
    int height = 720;
    float pixelRatio = 1.0f;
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
    /// Pixels per point: how many drawable pixels one point of the window spans (1 on most desktops, 2 or 3 on
    /// phones and high-density displays). Canvases laid out for a reference size count in points.
    static float PixelRatio() { return _state.pixelRatio; }
    /// Set by the platform layer with the size (and by tests); anything but a finite ratio from 0.25 to 16 is
    /// taken as 1.
    static void SetPixelRatio(float ratio) { _state.pixelRatio = ratio >= 0.25f && ratio <= 16.0f ? ratio : 1.0f; }

private:
    friend void ResetEngine();
    static inline detail::ScreenState _state;
};

} // namespace eng
