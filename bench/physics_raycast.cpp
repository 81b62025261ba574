// Cost of one ray cast against a mesh collider of about 10 thousand and of about 1 million triangles, measured in
// the same run. The bounding-volume hierarchy should keep the larger mesh's cost within a small factor of the
// smaller one's; the figures give that factor (1M / 10k), which must stay below 3 for the rays the game casts.
//
// Two kinds of rays:
// - Surface: the player's ray below, cast every physics step while it drives over the model: 0.2 above the
//   surface, straight down toward it, 10.2 long, each ray a short way on from the one before.
// - Slanted: the same path, with each ray tilted 60° off the surface normal (a player on a slope, a camera ray).
// - Scattered: rays from all around through the middle of the model, each far from the one before. On the big
//   mesh nearly every node visited is a cache miss, so this measures memory latency on top of the hierarchy.
// - Small model: scattered rays 100 long through a model of radius 0.5, so each ray spans the whole model.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/FrameLoop.h"
#include "core/SceneObject.h"
#include "math/MathF.h"
#include "physics/MeshCollider.h"
#include "physics/Physics.h"
#include "physics/PhysicsModule.h"
#include "support/Figures.h"

namespace {

using eng::Vector3;

// A latitude-longitude sphere: about 2 * stacks * slices triangles.
void SphereMesh(float radius, int stacks, int slices, std::vector<Vector3>& positions, std::vector<int>& indices) {
    positions.push_back(Vector3(0, radius, 0));
    for (int i = 1; i < stacks; ++i) {
        float polar = eng::math::Pi * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j < slices; ++j) {
            float azimuth = 2.0f * eng::math::Pi * static_cast<float>(j) / static_cast<float>(slices);
            positions.push_back(Vector3(radius * std::sin(polar) * std::cos(azimuth), radius * std::cos(polar),
                                        radius * std::sin(polar) * std::sin(azimuth)));
        }
    }
    positions.push_back(Vector3(0, -radius, 0));
    const int bottom = static_cast<int>(positions.size()) - 1;
    auto ring = [slices](int stack, int slice) { return 1 + (stack - 1) * slices + (slice % slices); };
    for (int j = 0; j < slices; ++j)
        indices.insert(indices.end(), {0, ring(1, j + 1), ring(1, j)});
    for (int i = 1; i < stacks - 1; ++i)
        for (int j = 0; j < slices; ++j) {
            indices.insert(indices.end(), {ring(i, j), ring(i, j + 1), ring(i + 1, j)});
            indices.insert(indices.end(), {ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j)});
        }
    for (int j = 0; j < slices; ++j)
        indices.insert(indices.end(), {bottom, ring(stacks - 1, j), ring(stacks - 1, j + 1)});
}

enum class Pattern { Surface, Slanted, Scattered, SmallModel };

std::vector<std::pair<Vector3, Vector3>> Rays(Pattern pattern, float radius) {
    std::vector<std::pair<Vector3, Vector3>> rays;
    if (pattern == Pattern::Surface || pattern == Pattern::Slanted) {
        // A spiral path over the sphere, about 0.1 units per physics step.
        for (int i = 0; i < 4096; ++i) {
            float t = static_cast<float>(i) * 0.01f;
            float polar = 0.3f + 2.5f * static_cast<float>(i) / 4096.0f;
            Vector3 up(std::sin(polar) * std::cos(t), std::cos(polar), std::sin(polar) * std::sin(t));
            if (pattern == Pattern::Surface) {
                rays.emplace_back(up * (radius + 0.2f), -up);
                continue;
            }
            // Tilted 60° toward the direction of travel: the ray meets the surface 0.2 / cos 60° = 0.4 away.
            Vector3 along = Vector3::Cross(up, Vector3(0, 1, 0));
            if (along.SqrMagnitude() < 1e-6f) along = Vector3(1, 0, 0);
            along = along.Normalized();
            const float tilt = 60.0f * eng::math::Deg2Rad;
            rays.emplace_back(up * (radius + 0.2f), (-up * std::cos(tilt) + along * std::sin(tilt)).Normalized());
        }
        return rays;
    }
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto randomDirection = [&] {
        for (;;) {
            Vector3 v(unit(random), unit(random), unit(random));
            if (v.SqrMagnitude() > 0.01f && v.SqrMagnitude() <= 1.0f) return v.Normalized();
        }
    };
    for (int i = 0; i < 4096; ++i) {
        Vector3 origin = randomDirection() * (3.0f * radius);
        Vector3 target = randomDirection() * (0.5f * radius);
        rays.emplace_back(origin, (target - origin).Normalized());
    }
    return rays;
}

void RaycastAgainstMesh(benchmark::State& state, Pattern pattern, int stacks, int slices) {
    eng::ResetEngine();
    eng::InstallPhysicsModule();
    std::vector<Vector3> positions;
    std::vector<int> indices;
    const float radius = pattern == Pattern::SmallModel ? 0.5f : 10.0f;
    SphereMesh(radius, stacks, slices, positions, indices);
    auto& collider = eng::SceneObject::Create("Model").AddComponent<eng::MeshCollider>();
    collider.SetTriangles(std::move(positions), std::move(indices));
    eng::Physics::SetAutoSyncTransforms(false);

    // Every ray meets the surface.
    const std::vector<std::pair<Vector3, Vector3>> rays = Rays(pattern, radius);
    const float length = pattern == Pattern::Surface || pattern == Pattern::Slanted ? 10.2f : 100.0f;

    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const auto& ray = rays[next++ & 4095];
        eng::RaycastHit hit;
        hits += eng::Physics::Raycast(ray.first, ray.second, hit, length);
        benchmark::DoNotOptimize(hit);
    }
    if (hits != static_cast<int64_t>(state.iterations())) state.SkipWithError("a ray missed the mesh");
    state.counters["triangles"] = collider.TriangleCount();
    eng::ResetEngine();
}

// The two meshes' costs for the same rays, taken in turn: 31 pairs of 4096 rays each, 10k then 1M, in one physics
// world (each mesh on a layer of its own), the median of each side. Run one after the other, the two sides would
// see different states of the machine's caches and clock, which swung the ratio between 1.7 and 3.9.
std::pair<double, double> RaycastsInTurn(Pattern pattern) {
    eng::ResetEngine();
    eng::InstallPhysicsModule();
    const float radius = pattern == Pattern::SmallModel ? 0.5f : 10.0f;
    auto make = [&](const char* name, int stacks, int slices, int layer) {
        std::vector<Vector3> positions;
        std::vector<int> indices;
        SphereMesh(radius, stacks, slices, positions, indices);
        eng::SceneObject& object = eng::SceneObject::Create(name);
        object.SetLayer(layer);
        object.AddComponent<eng::MeshCollider>().SetTriangles(std::move(positions), std::move(indices));
    };
    make("Model10k", 50, 100, 1);
    make("Model1M", 500, 1000, 2);
    eng::Physics::SetAutoSyncTransforms(false);
    const std::vector<std::pair<Vector3, Vector3>> rays = Rays(pattern, radius);
    const float length = pattern == Pattern::Surface || pattern == Pattern::Slanted ? 10.2f : 100.0f;
    auto now = [] { return std::chrono::steady_clock::now(); };
    auto cast = [&](int layer) {
        const auto started = now();
        int64_t hits = 0;
        for (const auto& ray : rays) {
            eng::RaycastHit hit;
            hits += eng::Physics::Raycast(ray.first, ray.second, hit, length, eng::LayerMask(1 << layer));
            benchmark::DoNotOptimize(hit);
        }
        if (hits != static_cast<int64_t>(rays.size())) std::fprintf(stderr, "a ray missed the mesh\n");
        return std::chrono::duration<double, std::nano>(now() - started).count() / static_cast<double>(rays.size());
    };
    cast(1);
    cast(2);
    std::vector<double> small, large;
    for (int k = 0; k < 31; ++k) {
        small.push_back(cast(1));
        large.push_back(cast(2));
    }
    std::sort(small.begin(), small.end());
    std::sort(large.begin(), large.end());
    eng::ResetEngine();
    return {large[large.size() / 2], small[small.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    const struct {
        const char* name;
        Pattern pattern;
        bench::Limit limit;
    } patterns[] = {{"Surface", Pattern::Surface, bench::Limit::AtMost},
                    {"Slanted", Pattern::Slanted, bench::Limit::AtMost},
                    {"Scattered", Pattern::Scattered, bench::Limit::Information},
                    {"SmallModel", Pattern::SmallModel, bench::Limit::Information}};
    for (const auto& p : patterns) {
        std::string prefix = std::string("Raycast/") + p.name;
        benchmark::RegisterBenchmark((prefix + "/MeshCollider10k").c_str(), RaycastAgainstMesh, p.pattern, 50, 100)
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark((prefix + "/MeshCollider1M").c_str(), RaycastAgainstMesh, p.pattern, 500, 1000)
            ->Unit(benchmark::kNanosecond);
    }
    bench::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The rays the game casts (straight down, and 60° off the normal) must stay below 3, judged from the two meshes
    // taken in turn; the others, and each run on its own, are shown.
    for (const auto& p : patterns) {
        const std::string prefix = std::string("Raycast/") + p.name;
        bench::Record(reporter, std::string("ray cast, ") + p.name + " rays, 1M / 10k triangles, run apart",
                      prefix + "/MeshCollider1M", prefix + "/MeshCollider10k", 0.0, bench::Limit::Information);
        if (p.limit == bench::Limit::Information) continue;
        const auto [large, small] = RaycastsInTurn(p.pattern);
        bench::RecordTimes(std::string("ray cast, ") + p.name + " rays, 1M / 10k triangles, taken in turn", large,
                           small, 3.0);
    }
    benchmark::Shutdown();
    return 0;
}
