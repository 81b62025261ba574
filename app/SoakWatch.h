#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace app {

/// Watches a long run of level swaps: how many level copies are alive at any frame, how many scene objects are
/// alive each time a new level's start screen comes up, and how much memory the process holds.
class SoakWatch {
public:
    /// Looks at the scene after a frame.
    void AfterFrame();
    /// Notes the state at a new level's start screen (after a swap has finished); `levelIndex` is the catalogue
    /// index of the level now up, since levels differ in how many objects they hold.
    void AfterSwap(int levelIndex);

    /// What was seen, as lines for the summary.
    std::vector<std::string> Report() const;
    /// Whether the run kept to its bounds: at most two level copies, and each level's start screen with the same
    /// number of live objects at every visit.
    bool Healthy() const;

    int MostLevelCopies() const { return _mostCopies; }
    /// Start screens whose live object count differed from the level's first visit.
    int Mismatches() const { return _mismatches; }
    int Swaps() const { return _swaps; }

    /// Resident memory of the process now, in kilobytes (0 where it cannot be read).
    static long ResidentKilobytes();
    /// The most resident memory the process has held, in kilobytes.
    static long PeakKilobytes();

private:
    int _mostCopies = 0;
    int _swaps = 0;
    int _mismatches = 0;
    int _compared = 0;
    std::map<int, size_t> _objectsAt;
    long _firstMemory = 0;
    long _lastMemory = 0;
    long _mostMemoryAfterSwap = 0;
};

} // namespace app
