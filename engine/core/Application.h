#pragma once

#include <filesystem>

namespace eng {

/// Process-wide application settings and requests: quitting, frame rate, vertical sync, the user's data folder.
class Application {
public:
    /// Asks the frame loop to stop after the current frame.
    static void Quit() { _quitRequested = true; }
    /// Whether a quit has been asked for.
    static bool QuitRequested() { return _quitRequested; }
    /// Forgets a quit request (tests and restarts of the loop).
    static void ResetQuit() { _quitRequested = false; }

    /// Frames per second the loop aims for; -1 means as fast as the platform allows.
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    /// Number of display refreshes per frame (0 turns vertical sync off).
    static int VSyncCount() { return _vSyncCount; }
    static void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : count; }

    /// Folder for the user's files (settings, analytics log). Defaults to $XDG_DATA_HOME/vanto or
    /// ~/.local/share/vanto; created on first use by whoever writes there.
    static const std::filesystem::path& DataFolder();
    /// Points the user's data folder elsewhere (the --data-dir flag, tests).
    static void SetDataFolder(const std::filesystem::path& folder);

    /// Whether the process runs without a window.
    static bool IsHeadless() { return _headless; }
    static void SetHeadless(bool headless) { _headless = headless; }

private:
    static inline bool _quitRequested = false;
    static inline int _targetFrameRate = -1;
    static inline int _vSyncCount = 1;
    static inline bool _headless = true;
};

} // namespace eng
