// A deformation step moves a few hundred vertices of a 10k-vertex model; the normals around them follow. Measured
// in one run: the step with its normals, the same step on the mesh without normals (the move alone), and a whole
// recompute of the normals. The step with its normals (some microseconds) may cost at most a tenth of the whole
// recompute.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "mesh/Mesh.h"
#include "support/Figures.h"

namespace {

using namespace eng;

// About 10k vertices (129 × 81).
std::unique_ptr<Mesh> Model(bool withNormals) {
    auto mesh = Mesh::CreateSphere(1.0f, 128, 80);
    if (!withNormals) mesh->SetNormals({});
    return mesh;
}

// The vertices within reach of a point on the model (about 270 of them), and those vertices pressed in.
struct Step {
    std::vector<int> indices;
    std::vector<Vector3> resting, pressed;
};

Step MakeStep(const Mesh& mesh) {
    Step step;
    const Vector3 centre = Vector3(0.3f, 0.2f, -1.0f).Normalized();
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        const Vector3 p = mesh.Vertices()[static_cast<size_t>(v)];
        if ((p - centre).SqrMagnitude() < 0.16f) {
            step.indices.push_back(v);
            step.resting.push_back(p);
            step.pressed.push_back(p * 0.85f);
        }
    }
    return step;
}

void MoveSteps(benchmark::State& state, bool withNormals) {
    auto mesh = Model(withNormals);
    const Step step = MakeStep(*mesh);
    mesh->SetVertexSubset(step.indices, step.resting); // the one-time set-up happens before the clock runs
    bool pressed = false;
    for (auto _ : state) {
        pressed = !pressed;
        mesh->SetVertexSubset(step.indices, pressed ? step.pressed : step.resting);
        benchmark::ClobberMemory();
    }
    state.counters["moved"] = static_cast<double>(step.indices.size());
}

void BM_StepWithNormals(benchmark::State& state) {
    MoveSteps(state, true);
}

void BM_StepWithoutNormals(benchmark::State& state) {
    MoveSteps(state, false);
}

void BM_RecalculateNormals(benchmark::State& state) {
    auto mesh = Model(true);
    for (auto _ : state) {
        mesh->RecalculateNormals();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_StepWithNormals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWithoutNormals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalculateNormals)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Record(reporter, "deformation step of 10k vertices with its normals / whole normal recompute",
                  "BM_StepWithNormals", "BM_RecalculateNormals", 0.1);
    bench::Record(reporter, "deformation step of 10k vertices, with normals / without", "BM_StepWithNormals",
                  "BM_StepWithoutNormals", 0.0, bench::Limit::Information);
    return 0;
}
