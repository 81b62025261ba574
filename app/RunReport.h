#pragma once

#include <string>

namespace eng {
class SceneObject;
}

namespace app {

/// What a headless run prints as it plays: one progress bar per level (group and level, percent, game seconds
/// in the level), redrawn in place on a terminal and printed as plain lines into a file or pipe.
class RunReport {
public:
    /// `terminal`: whether the output is a terminal that can redraw a line.
    explicit RunReport(bool terminal) : _terminal(terminal) {}

    /// Looks at the game after a frame; `gameSeconds` is the game time since the start of the run.
    void AfterFrame(double gameSeconds);
    /// Ends the line of the level being played (at the end of the run).
    void Finish();

    /// Levels whose next-level button showed.
    int LevelsFinished() const { return _finished; }
    /// The level's progress as the percent text shows it (0 before the level starts).
    int Percent() const;
    /// Whether a level is being played: its fill bar showed and its next-level button has not yet.
    bool Playing() const { return _playing && !_done; }
    /// Where the level being played stands, such as "Meadow 1/3 Star".
    const std::string& LevelName() const { return _name; }

    /// "Meadow 1/3 Star" for a catalogue index: the group's folder, the place in the group and the file name.
    static std::string NameOf(int index);

private:
    void Draw(bool endLine);

    bool _terminal;
    const eng::SceneObject* _level = nullptr;
    std::string _name;
    std::string _percent;
    bool _playing = false;
    bool _done = false;
    bool _lineOpen = false;
    int _quarter = 0;
    int _finished = 0;
    double _startedAt = 0.0;
    double _now = 0.0;
    double _drawnAt = -1.0;
};

} // namespace app
