// How fast the game simulates with rendering off: the bot plays the default catalogue headless, and the ratio of
// game seconds to wall seconds is printed (one core; the target is at least 50). Then the share of a frame each
// part of the game takes, found by playing the same stretch of frames with that part switched off and taking the
// difference: physics (simulation and ray casts, the remainder once the behaviours are off), surface detection,
// deformation, painting, progress checks, and the rest.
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
    return eng::SceneManager::LoadSceneNow(0);
}

template <class T>
void SwitchOff() {
    eng::SceneManager::ActiveScene().ForEachObject([](eng::SceneObject& object) {
        if (T* part = object.GetComponent<T>(); part && part->Enabled()) part->SetEnabled(false);
    });
}

// Plays `frames` frames with the bot; `off` switches parts off after every frame (new levels bring new parts).
double PlayFrames(int frames, const std::function<void()>& off) {
    app::AutoplayBot bot;
    const double started = Now();
    for (int i = 0; i < frames; ++i) {
        bot.BeforeFrame(FrameTime);
        eng::FrameLoop::RunFrame(FrameTime);
        if (off) off();
    }
    return Now() - started;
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

    // The whole catalogue once, as make play runs it without a display.
    if (!StartGame(data)) return 1;
    const int total = Managers::LevelManager::Instance()->TotalLevelCount();
    app::AutoplayBot bot;
    int frames = 0;
    const double started = Now();
    while (bot.LevelsCompleted() < total && frames < 60 * 60 * 30) {
        bot.BeforeFrame(FrameTime);
        eng::FrameLoop::RunFrame(FrameTime);
        ++frames;
    }
    const double wall = Now() - started;
    const double game = frames * FrameTime;
    std::printf("catalogue: %d of %d levels in %.1f s of game time, %.2f s of wall time: %.0f game seconds per "
                "wall second (%.3f ms a frame)\n",
                bot.LevelsCompleted(), total, game, wall, game / wall, wall * 1000.0 / frames);

    // The parts, over the first 40 s of play of the first levels.
    const int stretch = 60 * 40;
    struct Part {
        const char* name;
        std::function<void()> off;
        double seconds = 0.0;
    };
    std::vector<Part> parts = {
        {"surface detection", [] { SwitchOff<Kestrum::PlayerSurfaceDetector>(); }},
        {"deformation", [] { SwitchOff<SurfaceDeformation::Deformer>(); }},
        {"painting",
         [] {
             SwitchOff<Kestrum::PlayerPainterSwitch>();
             SwitchOff<Painter>();
         }},
        {"progress checks", [] { SwitchOff<Kestrum::ProgressHandler>(); }},
    };
    StartGame(data);
    const double all = PlayFrames(stretch, {});
    double named = 0.0;
    for (Part& part : parts) {
        StartGame(data);
        part.seconds = std::max(0.0, all - PlayFrames(stretch, part.off));
        named += part.seconds;
    }
    // With every behaviour of the player and the level off, what is left is the engine: physics, input, the
    // frame loop and the HUD.
    StartGame(data);
    const double engineOnly = PlayFrames(stretch, [&] {
        for (Part& part : parts)
            part.off();
    });
    std::printf("frame shares over %d frames (%.3f ms a frame in all):\n", stretch, all * 1000.0 / stretch);
    for (const Part& part : parts)
        std::printf("  %-18s %5.1f %%  %.3f ms\n", part.name, 100.0 * part.seconds / all,
                    part.seconds * 1000.0 / stretch);
    const double rest = std::max(0.0, all - named);
    std::printf("  %-18s %5.1f %%  %.3f ms (physics, input, frame loop, HUD, camera: %.3f ms with the parts above "
                "off)\n",
                "the rest", 100.0 * rest / all, rest * 1000.0 / stretch, engineOnly * 1000.0 / stretch);
    eng::ResetEngine();
    eng::AssetStore::Clear();
    std::filesystem::remove_all(data);
    return 0;
}
