// Cost of the frame loop's every-frame hook per behaviour, against a plain loop of virtual calls over the same
// behaviours, measured in one run; the ratio is printed after the table.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneObject.h"

namespace {

constexpr int BehaviourCount = 10000;

class Spinner : public eng::Behaviour {
public:
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

double g_plainNsPerCall = 0.0;

// The same behaviours, reached through the frame loop or through a plain loop of virtual calls.
std::vector<eng::Behaviour*> MakeScene() {
    eng::ResetEngine();
    std::vector<eng::Behaviour*> behaviours;
    // One object per behaviour, as a scene of many small actors would have.
    for (int i = 0; i < BehaviourCount; ++i)
        behaviours.push_back(&eng::SceneObject::Create("S").AddComponent<Spinner>());
    eng::FrameLoop::RunFrame(0.0f); // first-frame hooks
    return behaviours;
}

void SetCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * BehaviourCount);
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * BehaviourCount,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<eng::Behaviour*> behaviours = MakeScene();
    for (auto _ : state) {
        for (eng::Behaviour* b : behaviours)
            b->OnUpdate();
        benchmark::ClobberMemory();
    }
    SetCounters(state);
    eng::ResetEngine();
}

void BM_FrameLoopUpdateHook(benchmark::State& state) {
    MakeScene();
    // A frame time of zero runs no physics step, so the frame is the update hooks plus the loop's fixed cost.
    for (auto _ : state) {
        eng::FrameLoop::RunFrame(0.0f);
        benchmark::ClobberMemory();
    }
    SetCounters(state);
    eng::ResetEngine();
}

BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_FrameLoopUpdateHook);

// Measures both in one run and prints the ratio the frame loop must keep at 3 or less.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            double nsPerCall = run.GetAdjustedRealTime() / BehaviourCount;
            if (run.benchmark_name().find("Plain") != std::string::npos)
                g_plainNsPerCall = nsPerCall;
            else if (g_plainNsPerCall > 0)
                GetOutputStream() << "frame loop / plain virtual loop per behaviour per hook: "
                                  << nsPerCall / g_plainNsPerCall << " (limit 3)\n";
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
