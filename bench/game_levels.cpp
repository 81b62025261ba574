// The cost of the levels made at load: building an even model and its reference points, and the nearest-point
// search the painter makes every frame over a real level's points, against the plain scan.
#include <benchmark/benchmark.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/Figures.h"
#include "surface/EvenMesh.h"
#include "surface/ReferenceSurface.h"
#include "surface/TargetTree.h"

namespace {

using eng::Vector3;

// The first level's model (a sphere 3 units across at the game's edge length) and its points.
struct LevelData {
    std::unique_ptr<eng::Mesh> mesh;
    std::vector<Vector3> points;
    std::vector<Vector3> queries;
    LevelData() {
        SurfaceDeformation::ShapeRecipe r;
        r.size = {3.0f, 3.0f, 3.0f};
        std::string error;
        mesh = SurfaceDeformation::EvenMesh::Build(r, error);
        points = SurfaceDeformation::ReferenceSurface::PointsOf(*mesh, nullptr, 0.0f);
        // Where a painter stands: on the surface, a little above it.
        std::mt19937 random(3);
        std::uniform_int_distribution<size_t> pick(0, mesh->Vertices().size() - 1);
        for (int i = 0; i < 256; ++i)
            queries.push_back(mesh->Vertices()[pick(random)] * 1.01f);
    }
};

const LevelData& Data() {
    static const LevelData data;
    return data;
}

void BM_LevelModelAndPoints(benchmark::State& state) {
    SurfaceDeformation::ShapeRecipe r;
    r.size = {3.0f, 3.0f, 3.0f};
    for (auto _ : state) {
        std::string error;
        auto mesh = SurfaceDeformation::EvenMesh::Build(r, error);
        auto points = SurfaceDeformation::ReferenceSurface::PointsOf(*mesh, nullptr, 0.0f);
        SurfaceDeformation::TargetTree tree;
        tree.Build(points);
        benchmark::DoNotOptimize(tree.Targets().data());
    }
}
BENCHMARK(BM_LevelModelAndPoints)->Unit(benchmark::kMillisecond);

void BM_PainterNearestTree(benchmark::State& state) {
    const LevelData& d = Data();
    SurfaceDeformation::TargetTree tree;
    tree.Build(d.points);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Nearest(d.queries[i++ % d.queries.size()]));
}
BENCHMARK(BM_PainterNearestTree);

void BM_PainterNearestScan(benchmark::State& state) {
    const LevelData& d = Data();
    size_t i = 0;
    for (auto _ : state) {
        const Vector3 q = d.queries[i++ % d.queries.size()];
        float best = std::numeric_limits<float>::infinity();
        int index = -1;
        for (size_t k = 0; k < d.points.size(); ++k)
            if (const float d2 = (d.points[k] - q).SqrMagnitude(); d2 < best) {
                best = d2;
                index = static_cast<int>(k);
            }
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_PainterNearestScan);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool pass = bench::Record(reporter, "painter's nearest point over a level's points, plain scan / tree",
                              "BM_PainterNearestScan", "BM_PainterNearestTree", 50.0, bench::Limit::AtLeast);
    std::printf("level model and points of %zu vertices, %zu points\n", Data().mesh->Vertices().size(),
                Data().points.size());
    benchmark::Shutdown();
    return pass ? 0 : 1;
}
