#include "Launcher.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "AssetsFolder.h"
#include "DataFolder.h"
#include "DebugOverlayKey.h"
#include "EngineModules.h"
#include "core/Application.h"
#include "core/FrameLoop.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "data/SettingsStore.h"
#include "platform/EventPump.h"
#include "platform/FramePacer.h"
#include "platform/GLBackend.h"
#include "platform/Screenshot.h"
#include "platform/Window.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"

namespace app {

namespace {

constexpr float HeadlessFrameTime = 1.0f / 60.0f;
// Until the game's bot exists, an autoplay run without a frame count shows the demo for this long and stops.
constexpr int AutoplayStandInFrames = 600;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

double RealSeconds() {
    return eng::FramePacer::SteadyNow();
}

// The rate the clock holds frames to: none while the swap waits for the display; the target frame rate with
// vertical sync off; and when sync is wanted but the driver has none, the display's own pace.
int PacingRate(const eng::Window& window) {
    const int sync = eng::Application::VSyncCount();
    if (sync == 0) return eng::Application::TargetFrameRate();
    if (window.SwapInterval() > 0) return 0;
    return window.RefreshRate() / sync;
}

} // namespace

bool Launcher::Prepare() {
    if (!_options.dataDir.empty()) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::absolute(_options.dataDir, ec);
        eng::Application::SetDataFolder(folder);
        eng::SettingsStore::SetMainPath(folder / "settings.json");
    }

    _assets = FindAssetsFolder();
    if (const char* named = std::getenv("VANTO_ASSETS"); named && *named) {
        std::error_code ec;
        const auto status = std::filesystem::status(_assets, ec);
        if (!std::filesystem::exists(status)) {
            std::fprintf(stderr, "vanto: VANTO_ASSETS names %s, which does not exist\n", _assets.c_str());
            return false;
        }
        if (!std::filesystem::is_directory(status)) {
            std::fprintf(stderr, "vanto: VANTO_ASSETS names %s, which is not a folder\n", _assets.c_str());
            return false;
        }
    }
    if (_assets.empty()) {
        std::fprintf(stderr, "vanto: could not find the Assets folder (a folder named Assets holding Build.json, "
                             "above the working directory or the executable); set VANTO_ASSETS to point at it\n");
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(_assets / "Build.json", ec)) {
        std::fprintf(stderr, "vanto: the Assets folder %s (named by VANTO_ASSETS) has no Build.json\n",
                     _assets.c_str());
        return false;
    }
    eng::AssetStore::SetRoot(_assets);
    InstallEngineModules();

    // The build list is needed to run its first scene; a scene named on the command line runs without it, but
    // the game may still load scenes by index, so it is read either way.
    const bool haveList = eng::SceneLoader::LoadBuildList();
    if (_options.scene.empty()) {
        if (!haveList || eng::SceneManager::SceneCount() == 0) {
            std::fprintf(stderr, "vanto: %s lists no scene to start with\n", (_assets / "Build.json").c_str());
            return false;
        }
    }
    return true;
}

bool Launcher::LoadFirstScene() {
    std::filesystem::path file;
    if (_options.scene.empty()) {
        file = eng::SceneManager::BuildList().front();
    } else {
        std::error_code ec;
        // A relative name is looked for from the working directory first, then in the assets folder.
        file = _options.scene;
        if (file.is_relative() && !std::filesystem::exists(file, ec) && std::filesystem::exists(_assets / file, ec))
            file = _assets / file;
        file = std::filesystem::absolute(file, ec);
    }
    _sceneName = eng::SceneLoader::DisplayName(file);
    const bool demo = _sceneName == "Scenes/RenderDemo.json";
    if (demo && _options.autoplay)
        std::printf("vanto: the game is not in the build yet, so there is no bot to play it; running the render "
                    "demo (%s) instead\n",
                    _sceneName.c_str());
    else if (demo)
        std::printf("vanto: the game scene is not in the build list yet; running the render demo (%s)\n",
                    _sceneName.c_str());

    bool loaded = false;
    if (_options.scene.empty())
        loaded = eng::SceneManager::LoadSceneNow(0);
    else
        loaded = eng::SceneManager::LoadSceneFileNow(file);
    if (!loaded) {
        std::fprintf(stderr, "vanto: could not load the scene %s (the error above says why)\n", _sceneName.c_str());
        return false;
    }
    if (_options.autoplay && !demo)
        std::printf("vanto: --autoplay: the game's bot is not there yet, nothing to play\n");
    std::fflush(stdout);
    return true;
}

int Launcher::Run() {
    const int code = RunOnce();
    // Scenes and assets are torn down here, while every module's state is still there; left to the static
    // destructors at exit, they would run in no defined order against the object table they unregister from.
    eng::ResetEngine();
    eng::AssetStore::Clear();
    return code;
}

int Launcher::RunOnce() {
    if (_options.headless && !_options.screenshot.empty()) {
        std::fprintf(stderr, "vanto: --screenshot needs a window, and --headless runs without one\n");
        return 2;
    }
    // Places the run writes to are checked before anything starts, so a bad path fails at once with the reason
    // rather than after every frame has run.
    if (!_options.screenshot.empty()) {
        std::error_code ec;
        std::string problem;
        if (!eng::Screenshot::CheckTarget(std::filesystem::absolute(_options.screenshot, ec), problem)) {
            std::fprintf(stderr, "vanto: --screenshot %s\n", problem.c_str());
            return 2;
        }
    }
    if (!_options.dataDir.empty()) {
        std::error_code ec;
        const std::string problem = PrepareDataFolder(std::filesystem::absolute(_options.dataDir, ec));
        if (!problem.empty()) {
            std::fprintf(stderr, "vanto: --data-dir %s\n", problem.c_str());
            return 2;
        }
    }
    if (!Prepare()) return 1;
    eng::DebugDraw::SetEnabled(_options.debugDraw);

    if (!_options.headless) {
        if (eng::Window::DisplayAvailable()) {
            eng::Window window;
            if (window.Open()) return RunWindowedIn(window);
            _windowError = window.Error();
            if (_options.screenshot.empty())
                std::fprintf(stderr, "vanto: no window: %s; running headless\n", _windowError.c_str());
        } else {
            _windowError = "there is no display: $DISPLAY and $WAYLAND_DISPLAY are not set";
        }
    }
    if (!_options.screenshot.empty()) {
        std::fprintf(stderr, "vanto: --screenshot needs a window, and there is none: %s\n", _windowError.c_str());
        return 2;
    }
    return RunHeadless();
}

int Launcher::RunWindowedIn(eng::Window& window) {
    eng::Log::Info("vanto: " + window.ContextDescription());
    auto backend = std::make_unique<eng::GLBackend>();
    if (!backend->Initialise()) {
        std::fprintf(stderr, "vanto: the OpenGL shaders do not build (the errors above say why)\n");
        return 1;
    }
    eng::Renderer::SetBackend(std::move(backend));
    // The GL objects must go while the window's context is still there, whichever way this function ends.
    struct BackendGuard {
        ~BackendGuard() { eng::Renderer::SetBackend(nullptr); }
    } backendGuard;

    eng::Application::SetHeadless(false);
    eng::Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    if (!LoadFirstScene()) return 1;

    eng::EventPump events;
    eng::FramePacer pacer;
    pacer.Tick();
    const double started = RealSeconds();
    int frames = 0;
    bool screenshotFailed = false;
    while (true) {
        // The first frame has nothing to measure; it counts as one ordinary frame. A hitch is passed on whole: the
        // frame loop caps the scaled time, and real-time waits must see the time that really passed.
        const double measured = pacer.Tick();
        const float dt = frames == 0 ? HeadlessFrameTime : static_cast<float>(measured);
        events.Pump(window);
        window.SetSwapInterval(eng::Application::VSyncCount());
        eng::FrameLoop::RunFrame(dt);
        ToggleDebugOverlayOnKey();
        ++frames;

        const bool last = eng::Application::QuitRequested() || events.CloseRequested() ||
                          (_options.frames > 0 && frames >= _options.frames);
        // The back buffer is only defined until the swap, so the picture is taken just before it.
        if (last && !_options.screenshot.empty()) {
            std::error_code ec;
            screenshotFailed = !eng::Screenshot::CaptureBackBuffer(std::filesystem::absolute(_options.screenshot, ec),
                                                                   window.DrawableWidth(), window.DrawableHeight());
        }
        window.SwapBuffers();
        if (last) break;
        pacer.WaitForNextFrame(PacingRate(window));
    }
    PrintSummary(frames, eng::Time::TimeSinceStart(), RealSeconds() - started);
    return screenshotFailed ? 1 : 0;
}

int Launcher::RunHeadless() {
    eng::Application::SetHeadless(true);
    if (!LoadFirstScene()) return 1;

    int limit = _options.frames;
    if (limit == 0 && _options.autoplay) {
        limit = AutoplayStandInFrames;
        std::printf("vanto: showing the scene for %d frames (%d s), then stopping\n", limit,
                    static_cast<int>(limit * HeadlessFrameTime + 0.5f));
    }
    // Without a frame count the run is open-ended, so it keeps to real time and stops on Ctrl-C.
    const bool realTime = limit == 0;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    eng::FramePacer pacer;
    const double started = RealSeconds();
    const int framesPerSecond = static_cast<int>(1.0f / HeadlessFrameTime + 0.5f);
    int frames = 0;
    while (!interrupted && !eng::Application::QuitRequested() && (limit == 0 || frames < limit)) {
        eng::FrameLoop::RunFrame(HeadlessFrameTime);
        ++frames;
        if (frames % framesPerSecond == 0) {
            std::printf("vanto: %d s simulated (frame %d, scene %s)\n", frames / framesPerSecond, frames,
                        eng::SceneManager::ActiveScene().Name().c_str());
            std::fflush(stdout);
        }
        if (realTime) pacer.WaitForNextFrame(framesPerSecond);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    PrintSummary(frames, eng::Time::TimeSinceStart(), RealSeconds() - started);
    return 0;
}

void Launcher::PrintSummary(int frames, double simulatedSeconds, double realSeconds) const {
    std::printf("vanto: ran %d frames (%.2f s simulated, %.2f s real) of %s%s\n", frames, simulatedSeconds, realSeconds,
                _sceneName.c_str(), eng::Application::QuitRequested() ? "; the game quit" : "");
    std::fflush(stdout);
}

} // namespace app
