#pragma once

#include <filesystem>
#include <string>

#include "CommandLine.h"
#include "SoakWatch.h"

namespace eng {
class Window;
}

namespace app {

/// Starts the engine as the command line asks and runs the frame loop, in a window or headless, until the game
/// quits, the window closes or the asked-for number of frames has run.
class Launcher {
public:
    explicit Launcher(LaunchOptions options) : _options(std::move(options)) {}

    /// Runs the game; returns the process exit code (0 done, 1 failure, 2 a request that cannot be met).
    int Run();

private:
    int RunOnce();
    bool Prepare();
    bool LoadFirstScene();
    int RunWindowedIn(eng::Window& window);
    int RunHeadless();
    int RunValidate();
    void ResetProgress();
    // The number of finished levels after which the run stops (0: none).
    int LevelLimit() const;
    void PrintSummary(int frames, double simulatedSeconds, double realSeconds) const;
    void PrintPlaySummary(int levels, double simulatedSeconds, double realSeconds) const;

    LaunchOptions _options;
    std::filesystem::path _assets;
    std::string _sceneName;
    std::string _windowError;
    SoakWatch _soak;
    bool _gameScene = false;
};

} // namespace app
