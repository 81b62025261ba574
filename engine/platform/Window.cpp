#include "platform/Window.h"

#include <SDL.h>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "platform/GLHeaders.h"

namespace eng {

namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

int SamplesWanted(const WindowSettings& settings) {
    const char* named = std::getenv("VANTO_SAMPLES");
    if (!named || !*named) return settings.samples;
    char* end = nullptr;
    const long value = std::strtol(named, &end, 10);
    if (*end != '\0' || value < 0 || value > 16) {
        Log::Warning(
            Format("Window: VANTO_SAMPLES={0} is not a sample count from 0 to 16; using {1}", named, settings.samples));
        return settings.samples;
    }
    return static_cast<int>(value);
}

#if !VANTO_GLES
// Whether the current context draws on the processor (Mesa's llvmpipe and softpipe, or another software path).
bool SoftwareRenderer() {
    const GLubyte* name = glGetString(GL_RENDERER);
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}
#endif

} // namespace

Window::~Window() {
    Close();
}

bool Window::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY");
}

bool Window::Fail(std::string message) {
    _error = std::move(message);
    Close();
    return false;
}

bool Window::Open(const WindowSettings& settings) {
    Close();
    _error.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(Format("could not start SDL video: {0}", SDL_GetError()));
    _videoInitialised = true;
    // With the display unreachable SDL quietly falls back to drivers that show nothing; unless one was asked for
    // by name (SDL_VIDEODRIVER), that is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !EnvironmentSet("SDL_VIDEODRIVER"))
        return Fail(Format("the display cannot be reached (SDL fell back to its '{0}' video driver)", driver));

#if VANTO_GLES
    // WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Edges are smoothed by multisampling where the display offers it (in a browser this asks the canvas for an
    // antialiased context); where it is refused the window opens without. VANTO_SAMPLES overrides the setting.
    const int samples = SamplesWanted(settings);
    const bool multisample = samples > 1;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? samples : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas to the browser window; a resizable window follows it as the phone turns.
    flags |= SDL_WINDOW_RESIZABLE;
#endif
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    auto create = [&] {
        return SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width > 0 ? settings.width : 1280, settings.height > 0 ? settings.height : 720,
                                flags);
    };
    auto withoutMultisampling = [] {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    };
    _window = create();
    if (!_window) {
        withoutMultisampling();
        _window = create();
    }
    if (!_window) return Fail(Format("could not open a window: {0}", SDL_GetError()));

    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        // The window took a multisampled format the driver then would not make a context for.
        SDL_DestroyWindow(_window);
        withoutMultisampling();
        _window = create();
        if (!_window) return Fail(Format("could not open a window: {0}", SDL_GetError()));
        _context = SDL_GL_CreateContext(_window);
    }
    if (!_context)
        return Fail(Format("could not create an OpenGL 3.3 core context: {0} (is Mesa's libgl1-mesa-dri installed?)",
                           SDL_GetError()));
    if (SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) != 0)
        return Fail(Format("could not make the OpenGL context current: {0}", SDL_GetError()));
#if !VANTO_GLES
    // A driver may hand out a lower version than asked for instead of failing; the shaders need 3.3. (A browser
    // either gives WebGL 2 or no context.)
    if (epoxy_gl_version() < 33)
        return Fail(Format("the OpenGL context is version {0}.{1}, at least 3.3 is needed", epoxy_gl_version() / 10,
                           epoxy_gl_version() % 10));
    if (multisample && !std::getenv("VANTO_SAMPLES") && SoftwareRenderer()) {
        // A rasteriser on the processor pays for every sample (it more than doubles a phone-sized frame), so
        // there the window is opened again without, unless multisampling was asked for by name.
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
        SDL_DestroyWindow(_window);
        withoutMultisampling();
        _window = create();
        if (!_window) return Fail(Format("could not open a window: {0}", SDL_GetError()));
        _context = SDL_GL_CreateContext(_window);
        if (!_context) return Fail(Format("could not create an OpenGL 3.3 core context: {0}", SDL_GetError()));
        if (SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) != 0)
            return Fail(Format("could not make the OpenGL context current: {0}", SDL_GetError()));
    }
#endif
    return true;
}

void Window::Close() {
    if (_context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing else of SDL in use, shut it down whole: that also lets go of its D-Bus connection.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        _videoInitialised = false;
    }
    _swapInterval = -1;
    _requestedInterval = -1;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    if (_window && SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

int Window::DrawableWidth() const {
    if (!_window) return 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    if (!_window) return 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

float Window::PixelRatio() const {
    if (!_window) return 1.0f;
    int points = 0, h = 0;
    SDL_GetWindowSize(_window, &points, &h);
    return points > 0 ? static_cast<float>(DrawableWidth()) / static_cast<float>(points) : 1.0f;
}

bool Window::SetSwapInterval(int refreshes) {
    if (!_window) return false;
#ifdef __EMSCRIPTEN__
    // The browser shows a frame at each of the display's refreshes, whatever is asked.
    _requestedInterval = refreshes;
    _swapInterval = 1;
    return true;
#endif
    if (refreshes < 0) refreshes = 0;
    if (refreshes == _requestedInterval) return _swapInterval == refreshes || (refreshes > 1 && _swapInterval == 1);
    _requestedInterval = refreshes;
    // Many drivers only know 0 and 1; a longer interval falls back to every refresh rather than to no sync.
    if (SDL_GL_SetSwapInterval(refreshes) == 0 || (refreshes > 1 && SDL_GL_SetSwapInterval(1) == 0)) {
        _swapInterval = SDL_GL_GetSwapInterval();
        return true;
    }
    Log::Info(Format("Window: no vertical sync ({0}); frames are paced by the clock instead", SDL_GetError()));
    _swapInterval = 0;
    return false;
}

void Window::SwapBuffers() {
    if (_window) SDL_GL_SwapWindow(_window);
}

std::string Window::ContextDescription() const {
    if (!_context) return "no context";
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    int samples = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) != 0) samples = 0;
    return "OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER) +
           (samples > 1 ? Format(", {0}x multisampling", samples) : std::string(", no multisampling"));
}

} // namespace eng
