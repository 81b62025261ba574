#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "LiveReload.h"
#include "SoakWatch.h"

namespace eng {
class Window;
}

namespace app {

/// In a browser: shows `message` on the page as the reason the game is not running.
void SetPageError(const std::string& message);

/// Starts the engine as the command line asks and runs the frame loop, in a window or headless, until the game
/// quits, the window closes or the asked-for number of frames has run.
class Launcher {
public:
    explicit Launcher(LaunchOptions options);

    ~Launcher();

    /// Runs the game; returns the process exit code (0 done, 1 failure, 2 a request that cannot be met).
    int Run();

    /// In a browser: sets the game up in the page's canvas and hands the frame loop to the browser, which calls
    /// one frame at each display refresh. Returns 0 once the loop is handed over (the launcher must then live on
    /// for as long as the page: it is what the loop runs on), else the exit code of the failure.
    int StartInBrowser();

    /// What a page shows of the game after a frame: the frame count and rate, the level, its progress, and where
    /// the start and next buttons are (as fractions of the screen from its top-left corner; x < 0 when hidden).
    struct PageStatus {
        int frame = 0;
        float fps = 0.0f;
        bool gameScene = false;
        int savedLevel = 0;
        std::string levelName;
        int percent = 0;
        bool playing = false;
        int finished = 0;
        float startX = -1.0f, startY = -1.0f;
        float nextX = -1.0f, nextY = -1.0f;
        bool audioStarted = false;
        int vibrations = 0;
    };
    /// The status after the latest frame of a windowed run.
    PageStatus Status() const;

private:
    struct WindowedRun;

    int RunOnce();
    bool Prepare();
    bool LoadFirstScene();
    int RunWindowedIn(eng::Window& window);
    // The windowed run in its three stages, so a browser can call the frames one by one.
    bool StartWindowed(eng::Window& window);
    bool WindowedFrame();
    int FinishWindowed();
    static void BrowserFrame(void* launcher);
    int RunHeadless();
    int RunValidate();
    void ResetProgress();
    // The number of finished levels after which the run stops (0: none).
    int LevelLimit() const;
    void PrintSummary(int frames, double simulatedSeconds, double realSeconds) const;
    void PrintPlaySummary(int levels, double simulatedSeconds, double realSeconds) const;
    // Whether the game stopped because the catalogue could not load a level; says so on the error stream.
    bool LevelLoadFailed() const;

    LaunchOptions _options;
    std::filesystem::path _assets;
    std::string _sceneName;
    std::string _windowError;
    SoakWatch _soak;
    bool _gameScene = false;
    std::unique_ptr<eng::Window> _ownWindow;
    std::unique_ptr<WindowedRun> _run;
    std::unique_ptr<LiveReload> _reload;
};

} // namespace app
