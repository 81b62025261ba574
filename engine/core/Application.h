#pragma once

#include <filesystem>

namespace eng {

void ResetEngine();

namespace detail {
/// What the game asks of the application while it runs; an engine reset starts it over. Whether there is a
/// window and where the user's files go are the process's set-up and stay.
struct ApplicationState {
    bool quitRequested = false;
    int targetFrameRate = -1;
    int vSyncCount = 1;
};
} // namespace detail

/// Process-wide application settings and requests: quitting, frame rate, vertical sync, the user's data folder.
class Application {
public:
    /// Asks the frame loop to stop after the current frame.
    static void Quit() { _state.quitRequested = true; }
    /// Whether a quit has been asked for.
    static bool QuitRequested() { return _state.quitRequested; }
    /// Forgets a quit request (restarts of the loop; an engine reset does it too).
    static void ResetQuit() { _state.quitRequested = false; }

    /// Frames per second the loop aims for; -1 means as fast as the platform allows.
    static int TargetFrameRate() { return _state.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _state.targetFrameRate = fps; }
    /// Number of display refreshes per frame (0 turns vertical sync off).
    static int VSyncCount() { return _state.vSyncCount; }
    static void SetVSyncCount(int count) { _state.vSyncCount = count < 0 ? 0 : count; }

    /// Folder for the user's files (settings, analytics log). Defaults to $XDG_DATA_HOME/vanto or
    /// ~/.local/share/vanto; created on first use by whoever writes there.
    static const std::filesystem::path& DataFolder();
    /// Points the user's data folder elsewhere (the --data-dir flag, tests).
    static void SetDataFolder(const std::filesystem::path& folder);

    /// Whether the process runs without a window.
    static bool IsHeadless() { return _headless; }
    static void SetHeadless(bool headless) { _headless = headless; }

private:
    friend void ResetEngine();
    static inline detail::ApplicationState _state;
    static inline bool _headless = true;
};

} // namespace eng
