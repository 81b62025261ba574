/*
 * Follows the game by looking at it once after each frame and turns what it sees into progress
 * lines and a list of results. A level passes through three states: adopted while on its start
 * screen, playing from the frame its fill bar is active, and done from the frame its next-level
 * button is active. AfterFrame drives these steps and Draw prints from the name, percent and clock
 * they leave in the fields, so those must be set before Draw is called. Finish belongs after the
 * last frame. With printing off, the states and results are still kept.
 */
#include "RunReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/SceneObject.h"
#include "input_ui/UIButtonHandler.h"
#include "input_ui/UIManager.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "player/Player.h"
#include "surface/DeformableMesh.h"
#include "surface/ProgressHandler.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace app {

std::string RunReport::NameOf(int index) {
    Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
    if (!catalogue) return "level " + std::to_string(index + 1);
    // A negative index (a saved value the catalogue reduction keeps the sign of) names no level.
    if (index < 0) return "no level (index " + std::to_string(index) + ")";
    // `first` is the catalogue index at which the current group begins. With groups of 3 and 4
    // levels, index 4 is past the first group, `first` becomes 3, and the level is entry 1 of the
    // second group, shown as "2/4". An index past the last group falls out of the loop and gets
    // the plain name.
    int first = 0;
    for (size_t g = 0; g < catalogue->levelGroups.size(); ++g) {
        const auto& group = catalogue->levelGroups[g];
        if (index < first + group.LevelCount()) {
            const auto& level = group.levels[static_cast<size_t>(index - first)];
            const std::filesystem::path path = level ? level->AssetPath() : std::string();
            std::string groupName = path.parent_path().filename().string();
            if (groupName.empty() || groupName == "Levels") groupName = "group " + std::to_string(g + 1);
            const std::string levelName = path.stem().string();
            return groupName + " " + std::to_string(index - first + 1) + "/" + std::to_string(group.LevelCount()) +
                   (levelName.empty() ? "" : " " + levelName);
        }
        first += group.LevelCount();
    }
    return "level " + std::to_string(index + 1);
}

void RunReport::AfterFrame(double gameSeconds) {
    _now = gameSeconds;
    Managers::GameManager* game = Managers::GameManager::Instance();
    Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
    if (!game || !catalogue) return;
    const eng::SceneObject* level = catalogue->CurrentLevel();
    // A new level is taken up only once it is active; until then the report stays with the
    // previous one. A level left unfinished gets its closing line first, while the name, percent
    // and start time are still its own.
    if (level != _level && level && level->ActiveInHierarchy()) {
        if (_playing && !_done) Draw(true);
        _level = level;
        _name = NameOf(catalogue->CurrentLevelIndex());
        _playing = _done = false;
        _quarter = 0;
        _percent = "0%";
    }
    if (!_level) return;
    const bool barShown = game->fillBar && game->fillBar->GetSceneObject().ActiveInHierarchy();
    const Level* levelData = _level->GetComponent<Level>();
    if (!_playing && barShown) {
        _playing = true;
        _startedAt = gameSeconds;
        _figures.Restart();
        // What the bar stands at before any drag: the vertices the deformers moved while the level stood on its
        // start screen (a paint level starts at nothing).
        _startPercent = 0.0f;
        if (levelData && levelData->IsDeformationLevel() && levelData->deformableMesh && levelData->progressHandler) {
            const auto& mesh = *levelData->deformableMesh;
            const float targets = levelData->progressHandler->hardTarget * levelData->progressHandler->softTarget;
            // The share of moved vertices is set against the share the level asks for. With 50 of
            // 1000 vertices moved and targets of 0.8 and 0.5, that is 5 % against 0.4, so the
            // level starts at 12.5 %.
            if (mesh.VertCount() > 0 && targets > 0.0f)
                _startPercent =
                    100.0f * static_cast<float>(mesh.DeformedCount()) / static_cast<float>(mesh.VertCount()) / targets;
        }
        Draw(false);
    }
    if (!_playing) return;
    // The feet are looked at ten times a second of game time, often enough for a percentile of the play.
    if (!_done && levelData && gameSeconds - _feetAt >= 0.1) {
        _feetAt = gameSeconds;
        if (const Kestrum::Player* player = game->Player())
            _figures.SampleFeet(*levelData, player->GetTransform().Position());
    }
    const std::string percent = game->percentText ? game->percentText->text : _percent;
    Kestrum::UIManager* ui = Kestrum::UIManager::Instance();
    const bool nextShown = ui && ui->nextLevelButton && ui->nextLevelButton->uIObject &&
                           ui->nextLevelButton->uIObject->ActiveInHierarchy();
    // Runs once per level, as `_done` shuts it off afterwards. `_done` and `_percent` are set
    // before Draw so that the closing line carries the final percent and the "next level" tail,
    // and the figures are printed after it so that they land beneath the bar.
    if (nextShown && !_done) {
        _done = true;
        ++_finished;
        _percent = percent;
        Draw(true);
        Result result;
        result.name = _name;
        result.seconds = gameSeconds - _startedAt;
        result.startPercent = _startPercent;
        if (levelData) {
            result.paint = levelData->IsPaintLevel();
            // Measured before the feet gap, which needs the model size found here. Without level
            // data the figures keep their defaults.
            result.shape = LevelFigures::Measure(*levelData);
            result.feetGap = _figures.FeetGap(result.shape.modelSize);
        }
        _results.push_back(result);
        PrintFigures(result);
        return;
    }
    if (_done) return;
    const bool changed = percent != _percent;
    _percent = percent;
    if (_terminal) {
        // The clock on the line has to move even while the percent stands still, hence the redraw
        // after half a second.
        if (changed || gameSeconds - _drawnAt >= 0.5) Draw(false);
    } else {
        // Into a file or pipe, a line is printed only when a new quarter is reached: "57%" reads
        // as 57 and gives quarter 2. A jump from 20 % to 80 % prints one line, not three, and 100
        // % is left to the closing line.
        const int quarter = std::atoi(percent.c_str()) / 25;
        if (quarter > _quarter && quarter < 4) {
            _quarter = quarter;
            Draw(true);
        }
    }
}

int RunReport::Percent() const {
    return _playing ? std::atoi(_percent.c_str()) : 0;
}

bool RunReport::Result::Holds() const {
    // The collapsed share is printed with the figures but has no limit here. The 3 % for the start
    // is repeated in PrintFigures, so the two must change together.
    return startPercent <= 3.0f && shape.shapeError <= LevelFigures::MaxShapeError &&
           shape.sharpEdges <= LevelFigures::MaxSharpEdges && feetGap <= LevelFigures::MaxFeetGap;
}

void RunReport::PrintFigures(const Result& r) {
    if (!_print) return;
    auto mark = [](bool ok) { return ok ? "" : " (over)"; };
    // The start value is already in percent; the other figures are shares and are multiplied by
    // 100 for display only, after being compared with their limits.
    std::printf(
        "      start %.1f %%%s, shape error %.2f %%%s, sharp edges %.2f %%%s, feet gap %.2f %%%s, collapsed %.2f "
        "%%\n",
        r.startPercent, mark(r.startPercent <= 3.0f), 100.0f * r.shape.shapeError,
        mark(r.shape.shapeError <= LevelFigures::MaxShapeError), 100.0f * r.shape.sharpEdges,
        mark(r.shape.sharpEdges <= LevelFigures::MaxSharpEdges), 100.0f * r.feetGap,
        mark(r.feetGap <= LevelFigures::MaxFeetGap), 100.0f * r.shape.collapsed);
    std::fflush(stdout);
}

void RunReport::PrintTimes() {
    if (!_print || _results.empty() || _timesPrinted) return;
    _timesPrinted = true;
    // The difficulty curve: each level's time as a bar, a column per 2 s.
    std::printf("  level times (bot):\n");
    double total = 0.0;
    for (const Result& r : _results) {
        total += r.seconds;
        // Rounded to the nearest column, so 13 s gives 7. The bar stops at 40 columns, while the
        // printed seconds and the total stay exact.
        const int columns = static_cast<int>(std::lround(r.seconds / 2.0));
        std::printf("  %-22s %-6s %6.1f s %s\n", r.name.c_str(), r.paint ? "paint" : "deform", r.seconds,
                    std::string(static_cast<size_t>(std::clamp(columns, 0, 40)), '|').c_str());
    }
    std::printf("  %-22s %-6s %6.1f s\n", "all", "", total);
    std::fflush(stdout);
}

void RunReport::Draw(bool endLine) {
    if (!_print) return;
    const int percent = std::atoi(_percent.c_str());
    constexpr int Width = 24;
    // 50 % fills 12 of the 24 places. The cap keeps a percent above 100 from making the count of
    // dashes below negative.
    const int filled = std::min(Width, percent * Width / 100);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(Width - filled), '-');
    const double seconds = _playing ? _now - _startedAt : 0.0;
    const char* tail = _done ? "  next level" : "";
    if (_terminal) {
        // The carriage return goes back over the line drawn before, and the escape sequence clears
        // what a longer earlier text would leave at its end.
        std::printf("\r  %-18s [%s] %4s %6.1f s%s\033[K", _name.c_str(), bar.c_str(), _percent.c_str(), seconds, tail);
        _lineOpen = !endLine;
        if (endLine) std::printf("\n");
    } else if (endLine) {
        std::printf("  %-18s [%s] %4s %6.1f s%s\n", _name.c_str(), bar.c_str(), _percent.c_str(), seconds, tail);
    }
    _drawnAt = _now;
    std::fflush(stdout);
}

// A level still being played gets a last line but no entry in the results, so the table of times
// leaves it out.
void RunReport::Finish() {
    if (_level && _playing && !_done) {
        Draw(true);
    } else if (_terminal && _lineOpen) {
        std::printf("\n");
        std::fflush(stdout);
    }
    _lineOpen = false;
    PrintTimes();
}

} // namespace app
