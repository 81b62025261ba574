// Cost of the frame loop's every-frame hook per behaviour, against a plain loop of virtual calls over the same
// behaviours, measured in one run: with the core alone, and with every engine module installed (a camera, a
// canvas with a label, a light and a mesh collider in the scene, as a game scene has) at 10, 1000 and 10000
// behaviours. From 1000 behaviours on, a frame may cost at most 3 times the plain loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsModule.h"
#include "animation/AnimationModule.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "input/InputModule.h"
#include "mesh/Mesh.h"
#include "paint/PaintModule.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsModule.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/RenderModule.h"
#include "support/Figures.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiModule.h"

namespace {

using namespace eng;

class Spinner : public Behaviour {
public:
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

void InstallEveryModule() {
    InstallPhysicsModule();
    InstallRenderModule();
    InstallInputModule();
    InstallUiModule();
    InstallAnimationModule();
    InstallPaintModule();
    InstallAnalyticsModule();
}

// What every game scene holds besides its behaviours; the camera comes last in the hierarchy.
void AddGameObjects() {
    static std::unique_ptr<Mesh> ground = Mesh::CreatePlane(10, 10, 4, 4);
    SceneObject::Create("Light").AddComponent<Light>();
    SceneObject::Create("Ground").AddComponent<MeshCollider>().SetMesh(Ref<Mesh>(*ground));
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& label = SceneObject::Create("Score", &canvas.GetTransform());
    label.AddComponent<RectTransform>().size = Vector2(200, 50);
    label.AddComponent<Text>().text = "Score 120";
}

// The same behaviours, reached through the frame loop or through a plain loop of virtual calls.
std::vector<Behaviour*> MakeScene(int count, bool everyModule) {
    ResetEngine();
    if (everyModule) {
        InstallEveryModule();
        AddGameObjects();
    }
    std::vector<Behaviour*> behaviours;
    // One object per behaviour, as a scene of many small actors would have.
    for (int i = 0; i < count; ++i)
        behaviours.push_back(&SceneObject::Create("S").AddComponent<Spinner>());
    if (everyModule) SceneObject::Create("Camera").AddComponent<Camera>();
    FrameLoop::RunFrame(0.0f); // first-frame hooks
    return behaviours;
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<Behaviour*> behaviours = MakeScene(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        for (Behaviour* b : behaviours)
            b->OnUpdate();
        benchmark::ClobberMemory();
    }
    ResetEngine();
}

void BM_FrameLoopCore(benchmark::State& state) {
    MakeScene(static_cast<int>(state.range(0)), false);
    // A frame time of zero runs no physics step, so the frame is the update hooks plus the loop's fixed cost.
    for (auto _ : state) {
        FrameLoop::RunFrame(0.0f);
        benchmark::ClobberMemory();
    }
    ResetEngine();
}

void BM_FrameLoopEveryModule(benchmark::State& state) {
    MakeScene(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        FrameLoop::RunFrame(0.0f);
        benchmark::ClobberMemory();
    }
    ResetEngine();
}

BENCHMARK(BM_PlainVirtualLoop)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameLoopCore)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameLoopEveryModule)->Arg(10)->Arg(1000)->Arg(10000);

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* count : {"10", "1000", "10000"}) {
        const std::string n = count;
        const bool judged = n != "10"; // ten behaviours measure the modules' fixed cost, not the hook
        bench::Record(reporter, "frame loop, core, " + n + " behaviours / virtual loop", "BM_FrameLoopCore/" + n,
                      "BM_PlainVirtualLoop/" + n, 3.0, judged ? bench::Limit::AtMost : bench::Limit::Information);
        bench::Record(reporter, "frame loop, every module, " + n + " behaviours / virtual loop",
                      "BM_FrameLoopEveryModule/" + n, "BM_PlainVirtualLoop/" + n, 3.0,
                      judged ? bench::Limit::AtMost : bench::Limit::Information);
    }
    return 0;
}
