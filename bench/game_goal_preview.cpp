// What the goal preview costs headless. A frame of the real game on its start screen with the miniature shown,
// against the same frame with the preview's object switched off: the miniature's view is only collected, never
// drawn, without a window, so the two differ by less than the machine's noise (about 15 % between two games started
// afresh on a shared machine; the limit, 25 %, catches a preview that does real work every frame). And building the
// miniature at level set-up, for every level of the catalogue, the slowest against one game frame (information: it runs
// once per level, behind the fade).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "AssetsFolder.h"
#include "EngineModules.h"
#include "core/Application.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "data/SettingsStore.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "support/Figures.h"
#include "surface/GoalPreview.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

eng::SceneObject* PreviewObject() {
    return eng::SceneManager::ActiveScene().Find("Goal Preview");
}

// The game on its start screen, the preview shown (or its object switched off), a second into the run.
bool StartGame(bool preview) {
    eng::ResetEngine();
    eng::AssetStore::Clear();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vanto-bench-goal-preview";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::Application::SetDataFolder(data);
    eng::SettingsStore::SetMainPath(data / "settings.json");
    eng::Application::SetHeadless(true);
    eng::Screen::SetSize(390, 844);
    if (!eng::SceneManager::LoadSceneNow(1) || !PreviewObject()) return false;
    if (!preview) PreviewObject()->SetActive(false);
    for (int i = 0; i < 60; ++i)
        eng::FrameLoop::RunFrame(FrameTime);
    return true;
}

void Frames(benchmark::State& state, bool preview) {
    if (!StartGame(preview)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    for (auto _ : state)
        eng::FrameLoop::RunFrame(FrameTime);
}

void BM_FrameWithPreview(benchmark::State& state) {
    Frames(state, true);
}
void BM_FrameWithoutPreview(benchmark::State& state) {
    Frames(state, false);
}

void BM_BuildPreview(benchmark::State& state) {
    if (!StartGame(true)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    Managers::LevelManager& catalogue = *Managers::LevelManager::Instance();
    eng::SceneObject* copy = catalogue.LoadLevel(static_cast<int>(state.range(0)));
    Level* level = copy ? copy->GetComponent<Level>() : nullptr;
    auto* preview = PreviewObject()->GetComponent<Kestrum::GoalPreview>();
    if (!level || !preview) {
        state.SkipWithError("no level to build from");
        return;
    }
    state.SetLabel(copy->Name());
    for (auto _ : state)
        benchmark::DoNotOptimize(preview->Build(*level));
}

BENCHMARK(BM_FrameWithPreview)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_FrameWithoutPreview)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_BuildPreview)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path assets = app::FindAssetsFolder();
    if (assets.empty()) {
        std::fprintf(stderr, "bench_game_goal_preview: no Assets folder found (run from the repository)\n");
        return 1;
    }
    eng::AssetStore::SetRoot(assets);
    app::InstallEngineModules();
    eng::SceneLoader::LoadBuildList();

    benchmark::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Record(reporter, "game frame headless, with the goal preview / without",
                  "BM_FrameWithPreview/min_time:0.500", "BM_FrameWithoutPreview/min_time:0.500", 1.25);
    std::string slowest;
    for (int i = 0; i <= 6; ++i) {
        const std::string name = "BM_BuildPreview/" + std::to_string(i);
        if (slowest.empty() || reporter.Nanoseconds(name) > reporter.Nanoseconds(slowest)) slowest = name;
    }
    bench::Record(reporter, "goal preview build, slowest level / one game frame", slowest,
                  "BM_FrameWithPreview/min_time:0.500", 0.0, bench::Limit::Information);
    eng::ResetEngine();
    return 0;
}
