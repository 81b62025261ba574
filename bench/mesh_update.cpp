// A deformation level moves its surface every physics step: the mesh takes the new positions (against a memcpy of
// them) and the mesh collider follows. Judged: the collider's refresh after a real deformation step (vertices
// snapped onto reference points, triangles collapsing) against building the hierarchy afresh, on the largest
// deformation level of the catalogue and on a 200k-vertex sphere with 3000 points; the refits of a pressed-in
// plane are shown as information. Measured in one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/FrameLoop.h"
#include "core/Lifecycle.h"
#include "core/SceneObject.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFilter.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsModule.h"
#include "support/Catalogue.h"
#include "support/Figures.h"
#include "surface/DeformableMesh.h"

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

// ---- After a real deformation step: the level's model (or the sphere) is deformed along a path at the player's
// pace with the player's deformer radius, every step outside the clock; then the collider is refreshed (ours) or
// built afresh (the reference) from the mesh as it now is. The collider sits on an object of its own with the
// model's mesh, so the deformation does not refresh it itself.
struct StepCase {
    std::string name;
    std::string level; // or empty for the sphere
    std::vector<Vector3> path;
    std::vector<Vector3> targets;
    Vector3 centre;
};

std::vector<StepCase>& StepCases() {
    static std::vector<StepCase> cases;
    return cases;
}

constexpr int SphereSegments = 448; // 448 x 447 + seams: about 200k vertices, 0.13 apart

std::unique_ptr<Mesh> Sphere() {
    return Mesh::CreateSphere(0.13f * SphereSegments / (2.0f * 3.14159265f), SphereSegments, SphereSegments - 1);
}

void ColliderAfterStep(benchmark::State& state, const StepCase& c, bool rebuild) {
    ResetEngine();
    bench::InstallGame();
    std::unique_ptr<bench::LoadedLevel> level;
    std::unique_ptr<Mesh> source;
    SurfaceDeformation::DeformableMesh* deformable = nullptr;
    if (!c.level.empty()) {
        level = std::make_unique<bench::LoadedLevel>(c.level);
        deformable = level->Deformable();
        if (auto* own = deformable->GetComponent<MeshCollider>()) DestroyImmediate(*own);
    } else {
        source = Sphere();
        SceneObject& model = SceneObject::Create("Model");
        model.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*source));
        deformable = &model.AddComponent<SurfaceDeformation::DeformableMesh>();
    }
    Mesh& mesh = *deformable->Mesh();
    SceneObject& holder = SceneObject::Create("Collider");
    holder.GetTransform().SetPositionAndRotation(deformable->GetTransform().Position(),
                                                 deformable->GetTransform().Rotation());
    holder.GetTransform().SetLocalScale(deformable->GetTransform().LossyScale());
    MeshCollider& collider = holder.AddComponent<MeshCollider>();
    collider.SetMesh(Ref<Mesh>(mesh));
    const float radius = bench::PlayerDeformerRadius();
    const uint64_t key = SurfaceDeformation::DeformableMesh::NewTargetsKey();
    deformable->DeformThePlane(c.centre, c.targets, radius, key);
    size_t step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A step that moves nothing leaves nothing to refresh; the next one along the path is taken.
        const uint64_t before = mesh.Version();
        for (size_t tries = 0; tries < c.path.size() && mesh.Version() == before; ++tries)
            deformable->DeformThePlane(c.path[step++ % c.path.size()], c.targets, radius, key);
        state.ResumeTiming();
        if (rebuild)
            collider.SetTriangles(mesh.Vertices(), mesh.Triangles());
        else
            collider.RefreshMesh();
    }
    state.counters["moved"] = deformable->DeformedCount();
    state.counters["usable_triangles"] = collider.TriangleCount();
    level.reset();
    ResetEngine();
}

void AddStepCases() {
    bench::InstallGame();
    const float radius = bench::PlayerDeformerRadius();
    const bench::LevelFacts largest = bench::LargestDeformationLevel();
    if (!largest.asset.empty()) {
        bench::LoadedLevel level(largest.asset);
        StepCase c;
        c.level = largest.asset;
        c.targets = level.Targets();
        const auto* deformable = level.Deformable();
        std::vector<Vector3> world;
        for (const Vector3& v : deformable->Mesh()->Vertices())
            world.push_back(deformable->GetTransform().TransformPoint(v));
        c.path = bench::SurfacePath(world, radius, 0.03f);
        c.centre = deformable->GetTransform().TransformPoint(deformable->Mesh()->GetBounds().center);
        c.name = "largest level (" + largest.name + ", " + std::to_string(largest.triangles) + " triangles)";
        StepCases().push_back(std::move(c));
    }
    {
        StepCase c;
        const std::unique_ptr<Mesh> sphere = Sphere();
        c.targets = bench::TargetShell(Vector3::Zero(), sphere->GetBounds().extents.x, 3000, 0.05f);
        c.path = bench::SurfacePath(sphere->Vertices(), radius, 0.03f);
        c.name = "200k vertices, 3000 points";
        StepCases().push_back(std::move(c));
    }
    for (const StepCase& c : StepCases()) {
        benchmark::RegisterBenchmark(("BM_ColliderRefreshAfterStep " + c.name).c_str(), ColliderAfterStep, c, false)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(300);
        benchmark::RegisterBenchmark(("BM_ColliderRebuildAfterStep " + c.name).c_str(), ColliderAfterStep, c, true)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(c.level.empty() ? 6 : 300);
    }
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
    AddStepCases();
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Record(reporter, "Mesh::SetVertices 200k, same indices / memcpy", "BM_SetVertices", "BM_MemcpyPositions",
                  3.0);
    for (const StepCase& c : StepCases())
        bench::Record(reporter, "collider refresh after a deformation step / rebuild, " + c.name,
                      "BM_ColliderRefreshAfterStep " + c.name, "BM_ColliderRebuildAfterStep " + c.name, 0.1);
    bench::Record(reporter, "collider refit, plane 200k pressed in, changed bounds / rebuild",
                  "BM_ColliderRefitChanged", "BM_ColliderRebuild", 0.0, bench::Limit::Information);
    bench::Record(reporter, "collider refit, plane 200k pressed in, recorded range / rebuild",
                  "BM_ColliderRefitRecordedRange", "BM_ColliderRebuild", 0.0, bench::Limit::Information);
    bench::Record(reporter, "collider refit, plane 200k pressed in, whole mesh / rebuild", "BM_ColliderRefitWhole",
                  "BM_ColliderRebuild", 0.0, bench::Limit::Information);
    ResetEngine();
    Surface().reset();
    return 0;
}
