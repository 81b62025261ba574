// How fast the game simulates with rendering off: the bot plays the default catalogue headless as `vanto --headless
// --autoplay` plays it (the bot, the frame, the run report's figures after each frame; the level swaps and loads
// included), three times, the median judged: the game seconds per wall second must be at least 50, and the mean
// frame at most 1 ms. Then the share of the wall time each part takes, measured inside one more run of the whole
// catalogue (the frame loop times every hook call and phase): surface detection, deformation, painting, progress
// checks, the other behaviours, the physics simulation and its callbacks, input, render and end of frame, the bot,
// the run report, and the rest (the loop itself, frame routines, level loads started by them); and, overlapping
// those, the frames in which a level was swapped in.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AssetsFolder.h"
#include "AutoplayBot.h"
#include "EngineModules.h"
#include "RunReport.h"
#include "core/Application.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "data/SettingsStore.h"
#include "managers/LevelManager.h"
#include "player/PlayerSurfaceDetector.h"
#include "support/Figures.h"
#include "surface/Deformer.h"
#include "surface/Painter.h"
#include "surface/PlayerPainterSwitch.h"
#include "surface/ProgressHandler.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool StartGame(const std::filesystem::path& data) {
    eng::ResetEngine();
    eng::AssetStore::Clear();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::Application::SetDataFolder(data);
    eng::SettingsStore::SetMainPath(data / "settings.json");
    eng::Application::SetHeadless(true);
    eng::Screen::SetSize(390, 844);
    // Build index 1 is the game (0 is the start-up scene, which hands over to it a frame later).
    return eng::SceneManager::LoadSceneNow(1);
}

// Sums the frame loop's hook and phase times by part of the game.
class PartTimer : public eng::FrameLoop::Timer {
public:
    enum Part { Surface, Deformation, Painting, Progress, OtherBehaviours, Physics, Input, OtherPhases, PartCount };
    static constexpr const char* Names[PartCount] = {
        "surface detection", "deformation",        "painting", "progress checks",
        "other behaviours",  "physics simulation", "input",    "render, end of frame"};
    double seconds[PartCount] = {};

    void HookTook(const eng::Behaviour& behaviour, double took) override {
        Part part = OtherBehaviours;
        if (dynamic_cast<const Kestrum::PlayerSurfaceDetector*>(&behaviour))
            part = Surface;
        else if (dynamic_cast<const SurfaceDeformation::Deformer*>(&behaviour))
            part = Deformation;
        else if (dynamic_cast<const Kestrum::PlayerPainterSwitch*>(&behaviour) ||
                 dynamic_cast<const Painter*>(&behaviour))
            part = Painting;
        else if (dynamic_cast<const Kestrum::ProgressHandler*>(&behaviour))
            part = Progress;
        seconds[part] += took;
    }
    void PhaseTook(eng::FramePhase phase, double took) override {
        const bool physics = phase == eng::FramePhase::PhysicsSimulate || phase == eng::FramePhase::PhysicsCallbacks;
        seconds[physics ? Physics : (phase == eng::FramePhase::Input ? Input : OtherPhases)] += took;
    }
};

// Plays the catalogue once with the bot as the headless game runs it; the wall seconds and frames it took. With a
// timer, the bot's and the run report's seconds, and the frames that swapped in a level and their seconds.
struct Play {
    double wall = 0.0;
    int frames = 0, completed = 0, total = 0;
    double bot = 0.0, report = 0.0, swapFrames = 0.0;
    int swaps = 0;
};
bool PlayCatalogue(const std::filesystem::path& data, Play& play, PartTimer* timer = nullptr) {
    if (!StartGame(data)) return false;
    play.total = Managers::LevelManager::Instance()->TotalLevelCount();
    app::AutoplayBot bot;
    app::RunReport report(false, false);
    eng::FrameLoop::SetTimer(timer);
    const double started = Now();
    while (bot.LevelsCompleted() < play.total && play.frames < 60 * 60 * 30) {
        if (timer) {
            const eng::SceneObject* level = Managers::LevelManager::Instance()->CurrentLevel();
            const double t0 = Now();
            bot.BeforeFrame(FrameTime);
            const double t1 = Now();
            eng::FrameLoop::RunFrame(FrameTime);
            const double t2 = Now();
            report.AfterFrame(eng::Time::TimeSinceStart());
            const double t3 = Now();
            play.bot += t1 - t0;
            play.report += t3 - t2;
            if (Managers::LevelManager::Instance()->CurrentLevel() != level) {
                ++play.swaps;
                play.swapFrames += t3 - t0;
            }
        } else {
            bot.BeforeFrame(FrameTime);
            eng::FrameLoop::RunFrame(FrameTime);
            report.AfterFrame(eng::Time::TimeSinceStart());
        }
        ++play.frames;
    }
    play.wall = Now() - started;
    eng::FrameLoop::SetTimer(nullptr);
    play.completed = bot.LevelsCompleted();
    return true;
}

} // namespace

int main() {
    const std::filesystem::path assets = app::FindAssetsFolder();
    if (assets.empty()) {
        std::fprintf(stderr, "bench_game_autoplay: no Assets folder found (run from the repository)\n");
        return 1;
    }
    eng::AssetStore::SetRoot(assets);
    app::InstallEngineModules();
    eng::SceneLoader::LoadBuildList();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vanto-bench-game";

    // The whole catalogue, as make play runs it without a display; three times, the median run judged.
    std::vector<double> perFrame;
    bool allDone = true;
    for (int run = 0; run < 3; ++run) {
        Play play;
        if (!PlayCatalogue(data, play)) return 1;
        const double game = play.frames * FrameTime;
        std::printf("catalogue: %d of %d levels in %.1f s of game time, %.2f s of wall time: %.0f game seconds per "
                    "wall second (%.3f ms a frame)\n",
                    play.completed, play.total, game, play.wall, game / play.wall, play.wall * 1000.0 / play.frames);
        allDone = allDone && play.completed == play.total;
        perFrame.push_back(play.wall / play.frames);
    }
    std::sort(perFrame.begin(), perFrame.end());
    const double frame = perFrame[perFrame.size() / 2];
    // Game time against wall time, per frame: the ratio is the real-time factor.
    bench::RecordTimes("headless autoplay of the catalogue (bot, frames, run report, level loads), game time / wall "
                       "time",
                       FrameTime * 1e9, allDone ? frame * 1e9 : 0.0, 50.0, bench::Limit::AtLeast);
    bench::RecordBudget("headless game frame, mean over the catalogue's autoplay / 1 ms", frame * 1e9, 1e6);

    // The parts, over one more run of the whole catalogue, all measured in that run.
    PartTimer timer;
    Play play;
    if (!PlayCatalogue(data, play, &timer)) return 1;
    const double all = play.wall;
    const double perFrameAll = all * 1e9 / play.frames;
    std::printf("wall time shares over the %d frames of one run (%.3f ms a frame in all, timed):\n", play.frames,
                all * 1000.0 / play.frames);
    auto share = [&](const std::string& name, double seconds) {
        std::printf("  %-26s %5.1f %%  %.4f ms a frame\n", name.c_str(), 100.0 * seconds / all,
                    seconds * 1000.0 / play.frames);
        bench::RecordTimes("headless wall time share: " + name + " / whole run", seconds * 1e9 / play.frames,
                           perFrameAll, 0.0, bench::Limit::Information);
    };
    double named = play.bot + play.report;
    for (int p = 0; p < PartTimer::PartCount; ++p) {
        named += timer.seconds[p];
        share(PartTimer::Names[p], timer.seconds[p]);
    }
    share("the bot", play.bot);
    share("run report (figures)", play.report);
    // The loop itself, frame routines (the level swaps' loads among them), destructions, the clock.
    share("the rest (loop, routines)", all - named);
    std::printf("  of all the above, the %d frames that swapped in a level: %.1f %% (%.2f ms each)\n", play.swaps,
                100.0 * play.swapFrames / all, play.swaps > 0 ? play.swapFrames * 1000.0 / play.swaps : 0.0);
    bench::RecordTimes("headless wall time share: frames that swap in a level / whole run",
                       play.swapFrames * 1e9 / play.frames, perFrameAll, 0.0, bench::Limit::Information);
    eng::ResetEngine();
    eng::AssetStore::Clear();
    std::filesystem::remove_all(data);
    return 0;
}
