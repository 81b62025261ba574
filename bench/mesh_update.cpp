// A deformation level moves a 200k-vertex surface every physics step: the mesh takes the new positions (against
// a memcpy of them) and the mesh collider follows with a refit over the changed part or over the whole mesh
// (against building its hierarchy afresh), measured in one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/FrameLoop.h"
#include "core/SceneObject.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFilter.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsModule.h"
#include "support/Figures.h"

namespace {

using namespace eng;

constexpr int Divisions = 446; // 447² ≈ 200k vertices

std::unique_ptr<Mesh>& Surface() {
    static std::unique_ptr<Mesh> mesh = Mesh::CreatePlane(20, 20, Divisions, Divisions);
    return mesh;
}

// The vertices near one point pressed in by a little, and the bounds of that change.
Bounds Dent(std::vector<Vector3>& vertices, float depth) {
    const Vector3 centre(2, 0, -3);
    Bounds changed(centre, Vector3::Zero());
    for (Vector3& v : vertices)
        if ((Vector3(v.x, 0, v.z) - centre).SqrMagnitude() < 0.25f) {
            changed.Encapsulate(v);
            v.y = -depth;
            changed.Encapsulate(v);
        }
    return changed;
}

void BM_MemcpyPositions(benchmark::State& state) {
    const std::vector<Vector3>& from = Surface()->Vertices();
    std::vector<Vector3> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Vector3));
        benchmark::ClobberMemory();
    }
}

void BM_SetVertices(benchmark::State& state) {
    std::vector<Vector3> vertices = Surface()->Vertices();
    for (auto _ : state) {
        Surface()->SetVertices(vertices); // a copy, as game code that keeps its own array makes
        benchmark::ClobberMemory();
    }
}

MeshCollider& Collider() {
    ResetEngine();
    InstallPhysicsModule();
    SceneObject& object = SceneObject::Create("Surface");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*Surface()));
    return object.AddComponent<MeshCollider>();
}

void BM_ColliderRebuild(benchmark::State& state) {
    MeshCollider& collider = Collider();
    for (auto _ : state)
        collider.SetTriangles(Surface()->Vertices(), Surface()->Triangles());
    ResetEngine();
}

void BM_ColliderRefitWhole(benchmark::State& state) {
    MeshCollider& collider = Collider();
    std::vector<Vector3> vertices = Surface()->Vertices();
    int frame = 0;
    for (auto _ : state) {
        Dent(vertices, 0.01f * static_cast<float>(++frame % 8));
        Surface()->SetVertices(vertices);
        collider.RefreshMesh();
    }
    ResetEngine();
}

void BM_ColliderRefitChanged(benchmark::State& state) {
    MeshCollider& collider = Collider();
    std::vector<Vector3> vertices = Surface()->Vertices();
    int frame = 0;
    for (auto _ : state) {
        const Bounds changed = Dent(vertices, 0.01f * static_cast<float>(++frame % 8));
        Surface()->SetVertices(vertices);
        collider.RefreshMesh(changed);
    }
    ResetEngine();
}

// The same dent given as a range of vertices the mesh records (three rows of the grid), which the collider
// refits around without looking at the rest of the mesh.
void BM_ColliderRefitRecordedRange(benchmark::State& state) {
    MeshCollider& collider = Collider();
    const int first = 447 * 200, count = 447 * 3;
    std::vector<Vector3> part(Surface()->Vertices().begin() + first, Surface()->Vertices().begin() + first + count);
    int frame = 0;
    for (auto _ : state) {
        const float depth = 0.01f * static_cast<float>(++frame % 8);
        for (Vector3& v : part)
            v.y = -depth;
        Surface()->SetVertexRange(first, part);
        collider.RefreshMesh();
    }
    ResetEngine();
}

BENCHMARK(BM_MemcpyPositions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetVertices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColliderRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColliderRefitWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColliderRefitChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColliderRefitRecordedRange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Record(reporter, "Mesh::SetVertices 200k, same indices / memcpy", "BM_SetVertices", "BM_MemcpyPositions",
                  3.0);
    bench::Record(reporter, "mesh collider refit, changed bounds / rebuild", "BM_ColliderRefitChanged",
                  "BM_ColliderRebuild", 0.1);
    bench::Record(reporter, "mesh collider refit, recorded range / rebuild", "BM_ColliderRefitRecordedRange",
                  "BM_ColliderRebuild", 0.0, bench::Limit::Information);
    bench::Record(reporter, "mesh collider refit, whole mesh / rebuild", "BM_ColliderRefitWhole", "BM_ColliderRebuild",
                  1.0);
    ResetEngine();
    Surface().reset();
    return 0;
}
