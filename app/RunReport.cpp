#include "RunReport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/SceneObject.h"
#include "input_ui/UIButtonHandler.h"
#include "input_ui/UIManager.h"
#include "managers/GameManager.h"
#include "managers/LevelManager.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace app {

std::string RunReport::NameOf(int index) {
    Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
    if (!catalogue) return "level " + std::to_string(index + 1);
    // A negative index (a saved value the catalogue reduction keeps the sign of) names no level.
    if (index < 0) return "no level (index " + std::to_string(index) + ")";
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
    if (!_playing && barShown) {
        _playing = true;
        _startedAt = gameSeconds;
        Draw(false);
    }
    if (!_playing) return;
    const std::string percent = game->percentText ? game->percentText->text : _percent;
    Kestrum::UIManager* ui = Kestrum::UIManager::Instance();
    const bool nextShown = ui && ui->nextLevelButton && ui->nextLevelButton->uIObject &&
                           ui->nextLevelButton->uIObject->ActiveInHierarchy();
    if (nextShown && !_done) {
        _done = true;
        ++_finished;
        _percent = percent;
        Draw(true);
        return;
    }
    if (_done) return;
    const bool changed = percent != _percent;
    _percent = percent;
    if (_terminal) {
        if (changed || gameSeconds - _drawnAt >= 0.5) Draw(false);
    } else {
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

void RunReport::Draw(bool endLine) {
    const int percent = std::atoi(_percent.c_str());
    constexpr int Width = 24;
    const int filled = std::min(Width, percent * Width / 100);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(Width - filled), '-');
    const double seconds = _playing ? _now - _startedAt : 0.0;
    const char* tail = _done ? "  next level" : "";
    if (_terminal) {
        std::printf("\r  %-18s [%s] %4s %6.1f s%s\033[K", _name.c_str(), bar.c_str(), _percent.c_str(), seconds, tail);
        _lineOpen = !endLine;
        if (endLine) std::printf("\n");
    } else if (endLine) {
        std::printf("  %-18s [%s] %4s %6.1f s%s\n", _name.c_str(), bar.c_str(), _percent.c_str(), seconds, tail);
    }
    _drawnAt = _now;
    std::fflush(stdout);
}

void RunReport::Finish() {
    if (_level && _playing && !_done) {
        Draw(true);
        return;
    }
    if (_terminal && _lineOpen) {
        std::printf("\n");
        std::fflush(stdout);
    }
    _lineOpen = false;
}

} // namespace app
