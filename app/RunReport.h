#pragma once

#include <string>
#include <vector>

#include "LevelFigures.h"

namespace eng {
class SceneObject;
}

namespace app {

/// What a run prints as it plays: one progress bar per level (group and level, percent, game seconds in the
/// level), redrawn in place on a terminal and printed as plain lines into a file or pipe; under each finished
/// level the figures of its shape (LevelFigures), and at the end the time each level took.
class RunReport {
public:
    /// One finished level: where it stands, its kind, how long it was played and its figures.
    struct Result {
        std::string name;
        bool paint = false;
        double seconds = 0.0;
        /// The progress shown when it started (before any drag), in percent.
        float startPercent = 0.0f;
        ShapeFigures shape;
        /// The 99th percentile of the feet's distance from the surface, as a share of the model's size.
        float feetGap = 0.0f;
        /// Whether the figures keep their limits.
        bool Holds() const;
    };

    /// `terminal`: whether the output is a terminal that can redraw a line; `print`: whether to print at all.
    explicit RunReport(bool terminal, bool print = true) : _terminal(terminal), _print(print) {}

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

    /// The levels finished so far, in order.
    const std::vector<Result>& Results() const { return _results; }

    /// "Meadow 1/3 Star" for a catalogue index: the group's folder, the place in the group and the file name.
    static std::string NameOf(int index);

private:
    void Draw(bool endLine);
    void PrintFigures(const Result& result);
    void PrintTimes();

    bool _terminal;
    bool _print;
    LevelFigures _figures;
    std::vector<Result> _results;
    float _startPercent = 0.0f;
    bool _timesPrinted = false;
    double _feetAt = -1.0;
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
