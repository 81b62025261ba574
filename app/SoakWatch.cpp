/*
 * Gathers counts over a long run and judges them at the end. AfterFrame belongs after every frame,
 * since it catches the moments when several level copies exist at once; AfterSwap belongs after a
 * finished swap, when the object count can be compared with an earlier visit to the same level.
 * Report and Healthy only read what these two have stored.
 */
#include "SoakWatch.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#include "core/Object.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "managers/Level.h"

namespace app {

namespace {

// Counts scene roots only; a level placed under another object is not seen.
int LevelCopies() {
    int copies = 0;
    for (const eng::Transform* root : eng::SceneManager::ActiveScene().Roots())
        if (root->GetSceneObject().GetComponent<Level>()) ++copies;
    return copies;
}

} // namespace

long SoakWatch::ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // The second number in statm is in pages: with 4096-byte pages, 2500 pages make 10000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long SoakWatch::PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void SoakWatch::AfterFrame() {
    _mostCopies = std::max(_mostCopies, LevelCopies());
}

void SoakWatch::AfterSwap(int levelIndex) {
    ++_swaps;
    const size_t objects = eng::SceneManager::ActiveScene().ObjectCount();
    const long memory = ResidentKilobytes();
    // The first visit's count stays as the yardstick and is never replaced. A level seen with 120,
    // 123 and 123 objects therefore gives two comparisons and two mismatches.
    auto [at, first] = _objectsAt.try_emplace(levelIndex, objects);
    if (!first) {
        ++_compared;
        if (at->second != objects) ++_mismatches;
    }
    if (_swaps == 2) _firstMemory = memory;
    _lastMemory = memory;
    _mostMemoryAfterSwap = std::max(_mostMemoryAfterSwap, memory);
}

std::vector<std::string> SoakWatch::Report() const {
    std::vector<std::string> lines;
    char line[256];
    std::snprintf(line, sizeof line, "soak: %d level swaps; at most %d level copies alive at any frame", _swaps,
                  _mostCopies);
    lines.push_back(line);
    std::string counts;
    for (const auto& [index, objects] : _objectsAt)
        counts += (counts.empty() ? "" : ", ") + std::to_string(index) + ": " + std::to_string(objects);
    std::snprintf(line, sizeof line,
                  "soak: live objects at each level's start screen (level: objects) %s; %d later visits compared, "
                  "%d differed",
                  counts.c_str(), _compared, _mismatches);
    lines.push_back(line);
    std::snprintf(line, sizeof line,
                  "soak: resident memory after the second swap %.1f MB, after the last %.1f MB, most after a swap "
                  "%.1f MB; peak of the run %.1f MB",
                  _firstMemory / 1024.0, _lastMemory / 1024.0, _mostMemoryAfterSwap / 1024.0, PeakKilobytes() / 1024.0);
    lines.push_back(line);
    return lines;
}

// Memory is reported but not judged. A run without swaps can pass, having nothing to compare.
bool SoakWatch::Healthy() const {
    return _mostCopies <= 2 && _mismatches == 0;
}

} // namespace app
