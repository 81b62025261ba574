#include "Launcher.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

#include "AssetsFolder.h"
#include "AutoplayBot.h"
#include "DataFolder.h"
#include "DebugOverlayKey.h"
#include "EngineModules.h"
#include "LevelShots.h"
#include "RunReport.h"
#include "Validator.h"
#include "audio/Audio.h"
#include "core/Application.h"
#include "core/FrameLoop.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "core/StartupSceneLoader.h"
#include "core/Time.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "data/SettingsStore.h"
#include "managers/GameManager.h"
#include "managers/LevelManager.h"
#include "platform/EventPump.h"
#include "platform/FramePacer.h"
#include "platform/GLBackend.h"
#include "platform/Screenshot.h"
#include "platform/Vibration.h"
#include "platform/Window.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"

namespace app {

namespace {

constexpr float HeadlessFrameTime = 1.0f / 60.0f;
// An autoplay run of a scene that is not the game (the render demo) shows it for this long and stops.
constexpr int AutoplayStandInFrames = 600;
// The start-up scene hands over at its first frame; one that has not within this many frames never will.
constexpr int StartupFrameLimit = 600;
// A level the bot has not finished in this much game time is not going to be finished by it.
constexpr float BotGiveUpSeconds = 240.0f;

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

    bool loaded = false;
    if (_options.scene.empty())
        loaded = eng::SceneManager::LoadSceneNow(0);
    else
        loaded = eng::SceneManager::LoadSceneFileNow(file);
    if (!loaded) {
        std::fprintf(stderr, "vanto: could not load the scene %s (the error above says why)\n", _sceneName.c_str());
        return false;
    }
    // The build list starts with the start-up scene, which loads the game at its first frame: the run proper
    // (the bot, the progress report, the frame count) begins in the scene it hands over to.
    if (_options.scene.empty()) {
        for (int frame = 0; frame < StartupFrameLimit &&
                            eng::SceneManager::FindFirstObjectOfType<Kestrum::_Core::StartupSceneLoader>(true);
             ++frame)
            eng::FrameLoop::RunFrame(HeadlessFrameTime);
        _sceneName = eng::SceneLoader::DisplayName(eng::SceneManager::ActiveScene().Path());
    }
    _gameScene = Managers::GameManager::Instance() != nullptr;
    if (_options.autoplay && !_gameScene)
        std::printf("vanto: --autoplay: %s is not the game (it has no game manager); the bot only taps to start "
                    "a runner scene's run\n",
                    _sceneName.c_str());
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

void Launcher::ResetProgress() {
    eng::SettingsStore& settings = eng::SettingsStore::Main();
    settings.DeleteKey("Level");
    settings.DeleteKey("CompletedLevels");
    settings.Save();
    std::printf("vanto: progress reset: the game starts at the first level\n");
}

int Launcher::LevelLimit() const {
    if (_options.soak > 0) return _options.soak;
    if (_options.levels > 0) return _options.levels;
    // A headless bot with nothing else to stop it plays the catalogue once through.
    if (_options.autoplay && _options.frames == 0 && eng::Application::IsHeadless())
        if (Managers::LevelManager* catalogue = Managers::LevelManager::Instance())
            return std::max(1, catalogue->TotalLevelCount());
    return 0;
}

int Launcher::RunValidate() {
    Validator validator;
    if (_options.validateFiles.empty())
        validator.CheckFolder(_assets);
    else
        for (const auto& file : _options.validateFiles)
            validator.Check(file);
    for (const std::string& problem : validator.Problems())
        std::printf("%s\n", problem.c_str());
    std::printf("vanto: --validate: %d file%s checked (%d level%s), %zu problem%s\n", validator.FilesChecked(),
                validator.FilesChecked() == 1 ? "" : "s", validator.LevelsChecked(),
                validator.LevelsChecked() == 1 ? "" : "s", validator.Problems().size(),
                validator.Problems().size() == 1 ? "" : "s");
    std::fflush(stdout);
    return validator.Problems().empty() ? 0 : 1;
}

int Launcher::RunOnce() {
    if (_options.validate) {
        if (!Prepare()) return 1;
        return RunValidate();
    }
    if (_options.soak > 0) {
        if (!_options.screenshot.empty()) {
            std::fprintf(stderr, "vanto: --soak runs headless, so it cannot take a --screenshot\n");
            return 2;
        }
        _options.headless = true;
        _options.autoplay = true;
    }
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
    } else if (const std::string problem = CheckNamedDataFolder(); !problem.empty()) {
        std::fprintf(stderr, "vanto: %s\n", problem.c_str());
        return 2;
    }
    if (!Prepare()) return 1;
    if (_options.resetProgress) ResetProgress();
    eng::DebugDraw::SetEnabled(_options.debugDraw);

    if (!_options.headless) {
        if (eng::Window::DisplayAvailable()) {
            eng::Window window;
            eng::WindowSettings settings;
            settings.width = _options.windowWidth;
            settings.height = _options.windowHeight;
            if (window.Open(settings)) return RunWindowedIn(window);
            _windowError = window.Error();
            if (_options.screenshot.empty())
                std::fprintf(stderr, "vanto: no window: %s; running headless\n", _windowError.c_str());
        } else {
            _windowError = "there is no display: $DISPLAY and $WAYLAND_DISPLAY are not set";
            // Asked for a window by name, the run says why it has none rather than quietly going headless.
            if (_options.windowGiven && _options.screenshot.empty())
                std::fprintf(stderr, "vanto: --window %dx%d: %s; running headless\n", _options.windowWidth,
                             _options.windowHeight, _windowError.c_str());
        }
    }
    if (!_options.screenshot.empty()) {
        std::fprintf(stderr, "vanto: --screenshot needs a window, and there is none: %s\n", _windowError.c_str());
        return 2;
    }
    return RunHeadless();
}

// What a windowed run keeps from frame to frame; on the heap, since in a browser the frames run after the
// function that started them has returned.
struct Launcher::WindowedRun {
    explicit WindowedRun(eng::Window& w, bool terminal) : window(w), report(terminal) {}

    eng::Window& window;
    eng::EventPump events;
    eng::FramePacer pacer;
    AutoplayBot bot;
    RunReport report;
    std::unique_ptr<LevelShots> levelShots;
    double started = 0.0;
    int frames = 0;
    int levelLimit = 0;
    bool botPlays = false;
    bool screenshotFailed = false;
    // Frames per second over the last second or so.
    double rateSince = 0.0;
    int rateFrames = 0;
    float fps = 0.0f;
};

Launcher::Launcher(LaunchOptions options) : _options(std::move(options)) {}
Launcher::~Launcher() = default;

int Launcher::RunWindowedIn(eng::Window& window) {
    if (!StartWindowed(window)) return 1;
    // The GL objects must go while the window's context is still there, whichever way the run ends.
    struct BackendGuard {
        ~BackendGuard() { eng::Renderer::SetBackend(nullptr); }
    } backendGuard;
    while (WindowedFrame())
        _run->pacer.WaitForNextFrame(PacingRate(window));
    return FinishWindowed();
}

bool Launcher::StartWindowed(eng::Window& window) {
    eng::Log::Info("vanto: " + window.ContextDescription());
    auto backend = std::make_unique<eng::GLBackend>();
    if (!backend->Initialise()) {
        std::fprintf(stderr, "vanto: the OpenGL shaders do not build (the errors above say why)\n");
        return false;
    }
    eng::Renderer::SetBackend(std::move(backend));
    eng::Application::SetHeadless(false);
    eng::Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    eng::Screen::SetPixelRatio(window.PixelRatio());
    if (!LoadFirstScene()) {
        // The GL objects must go while the window's context is still there.
        eng::Renderer::SetBackend(nullptr);
        return false;
    }
    _run = std::make_unique<WindowedRun>(window, isatty(STDOUT_FILENO) != 0);
    _run->pacer.Tick();
    _run->started = _run->rateSince = RealSeconds();
    _run->levelLimit = LevelLimit();
    _run->botPlays = _options.autoplay && _gameScene;
#ifndef __EMSCRIPTEN__
    // A browser starts the sound at the first tap instead, as browsers require.
    eng::Audio::Start();
    // The browser's files are a packed copy that nobody saves into.
    if (!_options.noReload) _reload = std::make_unique<LiveReload>(_assets);
#endif
    if (!_options.levelShots.empty()) _run->levelShots = std::make_unique<LevelShots>(_options.levelShots);
    return true;
}

bool Launcher::WindowedFrame() {
    WindowedRun& run = *_run;
    eng::Window& window = run.window;
    // The first frame has nothing to measure; it counts as one ordinary frame. A hitch is passed on whole: the
    // frame loop caps the scaled time, and real-time waits must see the time that really passed.
    const double measured = run.pacer.Tick();
    const float dt = run.frames == 0 ? HeadlessFrameTime : static_cast<float>(measured);
    run.events.Pump(window);
    window.SetSwapInterval(eng::Application::VSyncCount());
    // Outside the game the bot only starts a runner scene's run.
    if (_options.autoplay) run.bot.BeforeFrame(std::min(dt, 0.1f));
    eng::FrameLoop::RunFrame(dt);
    ToggleDebugOverlayOnKey();
    if (_reload) _reload->AfterFrame(dt);
    ++run.frames;
    if (_gameScene) run.report.AfterFrame(eng::Time::TimeSinceStart());
    ++run.rateFrames;
    if (const double now = RealSeconds(); now - run.rateSince >= 1.0) {
        run.fps = static_cast<float>(run.rateFrames / (now - run.rateSince));
        run.rateSince = now;
        run.rateFrames = 0;
    }

    const bool last = eng::Application::QuitRequested() || run.events.CloseRequested() ||
                      (_options.frames > 0 && run.frames >= _options.frames) ||
                      (run.levelLimit > 0 && run.bot.LevelsCompleted() >= run.levelLimit);
    // The back buffer is only defined until the swap, so the pictures are taken just before it.
    if (run.levelShots) run.levelShots->AfterDraw(window.DrawableWidth(), window.DrawableHeight(), dt);
    if (last && !_options.screenshot.empty()) {
        std::error_code ec;
        run.screenshotFailed = !eng::Screenshot::CaptureBackBuffer(std::filesystem::absolute(_options.screenshot, ec),
                                                                   window.DrawableWidth(), window.DrawableHeight());
    }
    window.SwapBuffers();
    return !last;
}

int Launcher::FinishWindowed() {
    WindowedRun& run = *_run;
    if (_gameScene) {
        run.report.Finish();
        PrintPlaySummary(run.botPlays ? run.bot.LevelsCompleted() : run.report.LevelsFinished(),
                         eng::Time::TimeSinceStart(), RealSeconds() - run.started);
    }
    PrintSummary(run.frames, eng::Time::TimeSinceStart(), RealSeconds() - run.started);
    const int code = run.screenshotFailed || LevelLoadFailed() ? 1 : 0;
    eng::Audio::Shutdown();
    _reload.reset();
    // The GL objects must go while the window's context is still there.
    eng::Renderer::SetBackend(nullptr);
    _run.reset();
    return code;
}

Launcher::PageStatus Launcher::Status() const {
    PageStatus status;
    if (!_run) return status;
    status.frame = _run->frames;
    status.fps = _run->fps;
    status.gameScene = _gameScene;
    status.percent = _run->report.Percent();
    status.playing = _run->report.Playing();
    status.finished = _run->report.LevelsFinished();
    status.levelName = _run->report.LevelName();
    status.audioStarted = eng::Audio::Output() == eng::AudioOutput::Device;
    status.vibrations = eng::Vibration::RequestCount();
    if (Managers::LevelManager* catalogue = Managers::LevelManager::Instance()) status.savedLevel = catalogue->Level();
    const float w = static_cast<float>(std::max(1, eng::Screen::Width()));
    const float h = static_cast<float>(std::max(1, eng::Screen::Height()));
    auto place = [&](eng::SceneObject* button, float& x, float& y) {
        if (!button) return;
        const eng::Vector2 centre = AutoplayBot::CentreOf(*button);
        x = centre.x / w;
        y = 1.0f - centre.y / h;
    };
    place(AutoplayBot::StartButton(), status.startX, status.startY);
    place(AutoplayBot::NextButton(), status.nextX, status.nextY);
    return status;
}

int Launcher::RunHeadless() {
    eng::Application::SetHeadless(true);
    // The layout is the window's: the HUD sits where it would on the phone-shaped screen.
    eng::Screen::SetSize(_options.windowWidth, _options.windowHeight);
    if (!LoadFirstScene()) return 1;

    const bool botPlays = _options.autoplay && _gameScene;
    int limit = _options.frames;
    if (limit == 0 && _options.autoplay && !_gameScene) {
        limit = AutoplayStandInFrames;
        std::printf("vanto: showing the scene for %d frames (%d s), then stopping\n", limit,
                    static_cast<int>(limit * HeadlessFrameTime + 0.5f));
    }
    const int levelLimit = botPlays ? LevelLimit() : 0;
    if (botPlays && levelLimit > 0)
        std::printf("vanto: the bot plays %d level%s%s\n", levelLimit, levelLimit == 1 ? "" : "s",
                    _options.soak > 0 ? " (soak)" : "");
    // Without a frame count or a bot the run is open-ended, so it keeps to real time and stops on Ctrl-C.
    const bool realTime = limit == 0 && levelLimit == 0;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    // Headless runs are scripted, so files saved meanwhile are left alone unless a test asks for the reload.
    if (_options.forceReload) _reload = std::make_unique<LiveReload>(_assets);
    eng::FramePacer pacer;
    const double started = RealSeconds();
    const int framesPerSecond = static_cast<int>(1.0f / HeadlessFrameTime + 0.5f);
    int frames = 0;
    int exitCode = 0;
    AutoplayBot bot;
    RunReport report(isatty(STDOUT_FILENO) != 0 && _options.soak == 0);
    const bool soaking = _options.soak > 0;
    int swapsSeen = 0;
    int levelsSeen = 0;
    double levelStartedAt = started;
    while (!interrupted && !eng::Application::QuitRequested() && (limit == 0 || frames < limit)) {
        if (_options.autoplay) bot.BeforeFrame(HeadlessFrameTime);
        eng::FrameLoop::RunFrame(HeadlessFrameTime);
        if (_reload) _reload->AfterFrame(HeadlessFrameTime);
        ++frames;
        if (_gameScene && !soaking) report.AfterFrame(eng::Time::TimeSinceStart());
        if (soaking) {
            _soak.AfterFrame();
            if (bot.LevelsCompleted() > swapsSeen) {
                swapsSeen = bot.LevelsCompleted();
                if (Managers::LevelManager* catalogue = Managers::LevelManager::Instance())
                    _soak.AfterSwap(catalogue->CurrentLevelIndex());
                if (swapsSeen % 50 == 0) {
                    std::printf("vanto: soak: %d swaps, %.0f MB resident\n", swapsSeen,
                                SoakWatch::ResidentKilobytes() / 1024.0);
                    std::fflush(stdout);
                }
            }
        }
        if (!_gameScene && frames % framesPerSecond == 0) {
            std::printf("vanto: %d s simulated (frame %d, scene %s)\n", frames / framesPerSecond, frames,
                        eng::SceneManager::ActiveScene().Name().c_str());
            std::fflush(stdout);
        }
        if (levelLimit > 0 && bot.LevelsCompleted() >= levelLimit) break;
        // Wall time counts as well as play time: a level that never lets play begin, or frames that take far too
        // long, must not keep the bot going for ever.
        if (bot.LevelsCompleted() != levelsSeen) {
            levelsSeen = bot.LevelsCompleted();
            levelStartedAt = RealSeconds();
        }
        if (botPlays && (bot.PlaySeconds() > BotGiveUpSeconds || RealSeconds() - levelStartedAt > BotGiveUpSeconds)) {
            report.Finish();
            Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
            std::fprintf(stderr, "vanto: the bot did not finish %s within %.0f s of play or of wall time; stopping\n",
                         RunReport::NameOf(catalogue ? catalogue->CurrentLevelIndex() : 0).c_str(), BotGiveUpSeconds);
            exitCode = 1;
            break;
        }
        if (realTime) pacer.WaitForNextFrame(framesPerSecond);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (_gameScene) {
        report.Finish();
        PrintPlaySummary(botPlays ? bot.LevelsCompleted() : report.LevelsFinished(), eng::Time::TimeSinceStart(),
                         RealSeconds() - started);
        if (botPlays && levelLimit > 0 && bot.LevelsCompleted() >= levelLimit && !soaking) {
            const int total = Managers::LevelManager::Instance()->TotalLevelCount();
            if (_options.levels == 0 && levelLimit == total)
                std::printf("vanto: every level of the catalogue (%d) was played to the next-level button and "
                            "through the swap\n",
                            total);
        }
    }
    if (soaking) {
        for (const std::string& line : _soak.Report())
            std::printf("vanto: %s\n", line.c_str());
        if (!_soak.Healthy()) {
            std::printf("vanto: soak: FAILED (more than two level copies, or a level's object count changed)\n");
            exitCode = 1;
        }
    }
    PrintSummary(frames, eng::Time::TimeSinceStart(), RealSeconds() - started);
    _reload.reset();
    if (LevelLoadFailed()) exitCode = 1;
    return exitCode;
}

void Launcher::PrintPlaySummary(int levels, double simulatedSeconds, double realSeconds) const {
    std::printf("vanto: %d level%s completed in %.1f s of game time and %.2f s of wall time (%.0fx real time)\n",
                levels, levels == 1 ? "" : "s", simulatedSeconds, realSeconds,
                realSeconds > 0 ? simulatedSeconds / realSeconds : 0.0);
    if (Managers::LevelManager* catalogue = Managers::LevelManager::Instance()) {
        // Only what is in the file is reported as saved: a full disk or a folder at the settings path keeps the
        // value in memory only, and the next run will not see it.
        const eng::SettingsStore& settings = eng::SettingsStore::Main();
        if (settings.HasKey("Level") && !settings.InMemoryOnly() && !settings.HasUnsavedChanges())
            std::printf("vanto: saved level: %s (index %d)\n",
                        RunReport::NameOf(catalogue->ReduceIndex(catalogue->Level())).c_str(), catalogue->Level());
        else
            std::printf("vanto: no level was saved to %s (the settings warning says why)\n",
                        settings.FilePath().c_str());
    }
    std::fflush(stdout);
}

bool Launcher::LevelLoadFailed() const {
    Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
    if (!_gameScene || !catalogue || !catalogue->LoadFailed()) return false;
    std::fprintf(stderr, "vanto: the game stopped because a level could not be loaded (the messages above say why)\n");
    return true;
}

void Launcher::PrintSummary(int frames, double simulatedSeconds, double realSeconds) const {
    std::printf("vanto: ran %d frames (%.2f s simulated, %.2f s real) of %s%s\n", frames, simulatedSeconds, realSeconds,
                _sceneName.c_str(), eng::Application::QuitRequested() ? "; the game quit" : "");
    std::fflush(stdout);
}

} // namespace app
