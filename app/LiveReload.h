#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace app {

/// Reloads what a level designer saves while the game runs: it looks at the modification times of the scene,
/// level, prefab, material, curve, controller, mesh and picture files under the assets folder a few times a
/// second, and when one changed it checks the changed files, then reloads the running scene with every asset read
/// afresh (the game then restarts the level it was on with the new data). A file that does not load leaves what
/// was running as it was; its error (file and place) goes to the terminal once and stays on screen until a later
/// save loads.
class LiveReload {
public:
    /// How often the files are looked at, in seconds of the run's own (unscaled) time.
    static constexpr float PollSeconds = 0.25f;

    /// Watches the files below `assets` as they are now.
    explicit LiveReload(std::filesystem::path assets);
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    /// Called between frames with the time the last frame took; looks at the files every PollSeconds.
    void AfterFrame(float seconds);
    /// Looks at the files now; returns whether the scene was reloaded.
    bool Poll();

    /// The error that stopped the latest reload ("file: place: what is wrong"); empty when it loaded.
    const std::string& Error() const { return _error; }
    /// Scenes reloaded so far.
    int Reloads() const { return _reloads; }

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Scan() const;
    // Empty when every changed file loads, else the first error.
    std::string CheckFiles(const std::vector<std::string>& changed) const;
    bool Reload(const std::vector<std::string>& changed);

    std::filesystem::path _assets;
    std::map<std::string, Stamp> _stamps;
    float _sincePoll = 0.0f;
    std::string _error;
    int _reloads = 0;
    int _overlay = 0;
};

} // namespace app
