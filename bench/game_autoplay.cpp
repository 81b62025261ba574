// How fast the game simulates with rendering off: the bot plays the default catalogue headless (three times, the
// median judged): the game seconds per wall second must be at least 50, and the mean frame at most 1 ms. Then the
// share of a frame each part of the game takes, measured inside one run over the first 40 s of play (the frame
// loop times every hook call and phase): surface detection, deformation, painting, progress checks, the other
// behaviours, the physics simulation and its callbacks, input, the rest of the frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AssetsFolder.h"
#include "AutoplayBot.h"
#include "EngineModules.h"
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

// Plays the catalogue once with the bot; the wall seconds and frames it took.
bool PlayCatalogue(const std::filesystem::path& data, double& wall, int& frames, int& completed, int& total) {
    if (!StartGame(data)) return false;
    total = Managers::LevelManager::Instance()->TotalLevelCount();
    app::AutoplayBot bot;
    frames = 0;
    const double started = Now();
    while (bot.LevelsCompleted() < total && frames < 60 * 60 * 30) {
        bot.BeforeFrame(FrameTime);
        eng::FrameLoop::RunFrame(FrameTime);
        ++frames;
    }
    wall = Now() - started;
    completed = bot.LevelsCompleted();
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
    double factor = 0.0, game = 0.0;
    bool allDone = true;
    for (int run = 0; run < 3; ++run) {
        double wall = 0.0;
        int frames = 0, completed = 0, total = 0;
        if (!PlayCatalogue(data, wall, frames, completed, total)) return 1;
        game = frames * FrameTime;
        std::printf("catalogue: %d of %d levels in %.1f s of game time, %.2f s of wall time: %.0f game seconds per "
                    "wall second (%.3f ms a frame)\n",
                    completed, total, game, wall, game / wall, wall * 1000.0 / frames);
        allDone = allDone && completed == total;
        perFrame.push_back(wall / frames);
    }
    std::sort(perFrame.begin(), perFrame.end());
    const double frame = perFrame[perFrame.size() / 2];
    factor = FrameTime / frame;
    // Game time against wall time, per frame: the ratio is the real-time factor.
    bench::RecordTimes("headless autoplay of the catalogue, game time / wall time", FrameTime * 1e9,
                       allDone ? frame * 1e9 : 0.0, 50.0, bench::Limit::AtLeast);
    bench::RecordBudget("headless game frame, mean over the catalogue's autoplay / 1 ms", frame * 1e9, 1e6);
    (void)factor;

    // The parts, over the first 40 s of play of the first levels, all in one run.
    const int stretch = 60 * 40;
    StartGame(data);
    PartTimer timer;
    eng::FrameLoop::SetTimer(&timer);
    app::AutoplayBot bot;
    const double started = Now();
    for (int i = 0; i < stretch; ++i) {
        bot.BeforeFrame(FrameTime);
        eng::FrameLoop::RunFrame(FrameTime);
    }
    const double all = Now() - started;
    eng::FrameLoop::SetTimer(nullptr);
    std::printf("frame shares over %d frames (%.3f ms a frame in all, timed):\n", stretch, all * 1000.0 / stretch);
    double named = 0.0;
    for (int p = 0; p < PartTimer::PartCount; ++p) {
        named += timer.seconds[p];
        std::printf("  %-22s %5.1f %%  %.3f ms\n", PartTimer::Names[p], 100.0 * timer.seconds[p] / all,
                    timer.seconds[p] * 1000.0 / stretch);
        bench::RecordTimes(std::string("headless frame share: ") + PartTimer::Names[p] + " / whole frame",
                           timer.seconds[p] * 1e9 / stretch, all * 1e9 / stretch, 0.0, bench::Limit::Information);
    }
    const double rest = all - named; // the bot, the loop itself, starts, routines, destructions, the clock
    std::printf("  %-22s %5.1f %%  %.3f ms\n", "the rest", 100.0 * rest / all, rest * 1000.0 / stretch);
    bench::RecordTimes("headless frame share: the rest (bot, loop, routines) / whole frame", rest * 1e9 / stretch,
                       all * 1e9 / stretch, 0.0, bench::Limit::Information);
    eng::ResetEngine();
    eng::AssetStore::Clear();
    std::filesystem::remove_all(data);
    return 0;
}
