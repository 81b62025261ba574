#pragma once

#include <string>

struct SDL_Window;

namespace eng {

/// How the game window starts out.
struct WindowSettings {
    std::string title = "Vanto";
    /// Size in screen points; on a high-DPI display the drawable has more pixels than this.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    /// Samples per pixel for smooth edges (multisampling); 0 or 1 for none. Where the display refuses them, and on
    /// a software rasteriser (which pays for every sample), the window opens without; the environment variable
    /// VANTO_SAMPLES (0 to 16) overrides both.
    int samples = 4;
};

/// The game window with its OpenGL 3.3 core context. One per process: SDL's video system is process-wide.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Whether the environment names a display to open a window on ($DISPLAY or $WAYLAND_DISPLAY).
    static bool DisplayAvailable();

    /// Opens the window and makes its GL context current; on failure returns false and Error() says why.
    bool Open(const WindowSettings& settings = {});
    /// Destroys the context and the window and shuts SDL's video down (also done by the destructor).
    void Close();
    /// Whether the window is open.
    bool IsOpen() const { return _window != nullptr; }
    /// Why the last Open failed.
    const std::string& Error() const { return _error; }

    /// Width of the drawable area in pixels (larger than the window's point size on high-DPI displays).
    int DrawableWidth() const;
    /// Height of the drawable area in pixels.
    int DrawableHeight() const;
    /// Drawable pixels per point of the window (1 without a window).
    float PixelRatio() const;

    /// Asks for each swap to wait for `refreshes` display refreshes (0: no vertical sync); false if the driver
    /// refuses (a virtual X server has no vertical sync), in which case swaps do not wait. Asking again for the
    /// same interval does nothing.
    bool SetSwapInterval(int refreshes);
    /// The interval in effect: 0 when swaps do not wait for the display.
    int SwapInterval() const { return _swapInterval < 0 ? 0 : _swapInterval; }
    /// The display's refresh rate in frames per second (60 when the system does not say).
    int RefreshRate() const;
    /// Shows the frame drawn into the back buffer.
    void SwapBuffers();

    /// The GL version and renderer strings of the context, for the start-up log.
    std::string ContextDescription() const;
    /// The SDL window, for code that talks to SDL directly (event translation).
    SDL_Window* Handle() const { return _window; }

private:
    bool Fail(std::string message);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoInitialised = false;
    int _swapInterval = -1;
    int _requestedInterval = -1;
    std::string _error;
};

} // namespace eng
