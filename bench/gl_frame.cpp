// The whole game frame in a window of a phone's size (390 x 844) under the GL the machine has (software GL on a
// machine without a graphics card): the bot plays the game scene, every frame runs the frame loop, draws and
// swaps the buffers, without waiting for the display. Five stretches of 600 frames after 60 to warm up; judged: the
// median stretch's mean processor time a frame (all threads: the software rasteriser has its own) against twice
// what it was when this figure was made; shown: the wall time against twice the 4 ms of an idle machine (on a
// loaded one the wall time measures the load).
// Needs a display (make bench runs it under a virtual X server when there is none); without one it says so and
// records nothing.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AutoplayBot.h"
#include "core/Application.h"
#include "core/FrameLoop.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "data/SettingsStore.h"
#include "platform/EventPump.h"
#include "platform/GLBackend.h"
#include "platform/Window.h"
#include "render/Renderer.h"
#include "support/Catalogue.h"
#include "support/Figures.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;
constexpr double TodaysMeanFrame = 4.0e6;       // nanoseconds of wall time, software GL at 390 x 844, idle machine
constexpr double TodaysProcessorFrame = 16.0e6; // nanoseconds of processor time, measured when the figure was made

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor seconds of every thread of the process (the software rasteriser works on threads of its own); unlike
// the wall clock, hardly moved by what else the machine runs.
double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

} // namespace

int main() {
    if (!eng::Window::DisplayAvailable()) {
        std::printf("no display: the windowed frame figure is left out\n");
        return 0;
    }
    if (!bench::InstallGame()) return 1;
    eng::SceneLoader::LoadBuildList();
    eng::Window window;
    if (!window.Open({"bench", 390, 844, false})) {
        std::printf("no GL window (%s): the windowed frame figure is left out\n", window.Error().c_str());
        return 0;
    }
    std::printf("%s\n", window.ContextDescription().c_str());
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vanto-bench-frame";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::Application::SetDataFolder(data);
    eng::SettingsStore::SetMainPath(data / "settings.json");
    {
        auto backend = std::make_unique<eng::GLBackend>();
        if (!backend->Initialise()) {
            std::fprintf(stderr, "bench_gl_frame: the shaders do not build\n");
            return 1;
        }
        eng::Renderer::SetBackend(std::move(backend));
        eng::Application::SetHeadless(false);
        eng::Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
        eng::Screen::SetPixelRatio(window.PixelRatio());
        if (!eng::SceneManager::LoadSceneNow(1)) return 1;
        window.SetSwapInterval(0);
        eng::EventPump events;
        app::AutoplayBot bot;
        auto frame = [&] {
            events.Pump(window);
            bot.BeforeFrame(FrameTime);
            eng::FrameLoop::RunFrame(FrameTime);
            window.SwapBuffers();
        };
        for (int i = 0; i < 60; ++i)
            frame();
        std::vector<double> walls, processors;
        for (int stretch = 0; stretch < 5; ++stretch) {
            glFinish();
            const double started = Now(), startedProcessor = ProcessorSeconds();
            for (int i = 0; i < 600; ++i)
                frame();
            glFinish();
            walls.push_back((Now() - started) / 600.0);
            processors.push_back((ProcessorSeconds() - startedProcessor) / 600.0);
            std::printf("stretch %d: %.3f ms a frame, %.3f ms of processor time\n", stretch, walls.back() * 1e3,
                        processors.back() * 1e3);
        }
        std::sort(walls.begin(), walls.end());
        std::sort(processors.begin(), processors.end());
        bench::RecordBudget("windowed game frame 390x844, processor time, mean / twice today's " +
                                std::to_string(static_cast<int>(TodaysProcessorFrame / 1e6)) + " ms",
                            processors[processors.size() / 2] * 1e9, 2.0 * TodaysProcessorFrame);
        bench::RecordTimes("windowed game frame 390x844, wall time, mean / twice today's 4 ms (info: load-bound)",
                           walls[walls.size() / 2] * 1e9, 2.0 * TodaysMeanFrame, 0.0, bench::Limit::Information);
        eng::Renderer::SetBackend(nullptr);
    }
    window.Close();
    eng::ResetEngine();
    eng::AssetStore::Clear();
    std::filesystem::remove_all(data);
    return 0;
}
