// Cost of one sphere-brush stroke on a model of 10k triangles, on the same model with 990k more triangles away
// from the brush, on a sphere whose 1M triangles all lie on the painted surface, and of the plain stroke that
// visits every triangle of the larger one; and of a stroke right after the model's vertices moved (a range the
// mesh records, or every position), against a stroke without a change. Measured in one run; the figures go to
// the closing table. The larger model may cost at most 1.5 times the smaller, the plain stroke at least 50 times
// the larger model's, and a stroke after a recorded range moved at most 2 times one without.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/FrameLoop.h"
#include "core/SceneObject.h"
#include "math/MathF.h"
#include "mesh/MeshFilter.h"
#include "paint/PaintModule.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "render/MeshRenderer.h"
#include "render/RenderModule.h"
#include "support/Figures.h"

namespace {

using namespace eng;

constexpr int FarQuadsX = 660, FarQuadsZ = 750; // 2 × 660 × 750 = 990 000 triangles

// A UV sphere of 100 × 51 segments (10 000 triangles) whose texture coordinates fill the left half of the
// texture; with `farTriangles` a grid of small triangles far to the side, filling the right half, joins the mesh.
std::unique_ptr<Mesh> MakeModel(bool farTriangles) {
    auto sphere = Mesh::CreateSphere(1.0f, 100, 51);
    std::vector<Vector3> vertices = sphere->Vertices();
    std::vector<Vector2> uvs = sphere->UVs();
    std::vector<int> triangles = sphere->Triangles();
    for (Vector2& uv : uvs)
        uv.x *= 0.5f;
    if (farTriangles) {
        const int base = static_cast<int>(vertices.size());
        for (int j = 0; j <= FarQuadsZ; ++j)
            for (int i = 0; i <= FarQuadsX; ++i) {
                float u = static_cast<float>(i) / FarQuadsX, v = static_cast<float>(j) / FarQuadsZ;
                vertices.push_back(Vector3(50.0f + 10.0f * u, 0.0f, -5.0f + 10.0f * v));
                uvs.push_back(Vector2(0.5f + 0.5f * u, v));
            }
        const int row = FarQuadsX + 1;
        for (int j = 0; j < FarQuadsZ; ++j)
            for (int i = 0; i < FarQuadsX; ++i) {
                int a = base + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
                triangles.insert(triangles.end(), {a, d, c, a, c, b});
            }
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

struct Model {
    std::unique_ptr<Mesh> mesh;
    PaintableModel* model = nullptr;
    PaintableTexture* texture = nullptr;
};

enum class Kind { Small, LargeFar, LargeOnSurface };

Model* Models() {
    static Model models[3];
    return models;
}

// A UV sphere of 1000 × 501 segments: about a million triangles, every one on the painted surface.
std::unique_ptr<Mesh> DenseSphere() {
    auto sphere = Mesh::CreateSphere(1.0f, 1000, 501);
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(sphere->Vertices());
    mesh->SetUVs(sphere->UVs());
    mesh->SetTriangles(sphere->Triangles());
    return mesh;
}

Model& Get(Kind kind) {
    static bool installed = [] {
        ResetEngine();
        InstallRenderModule();
        InstallPaintModule();
        return true;
    }();
    (void)installed;
    Model& m = Models()[static_cast<int>(kind)];
    if (!m.mesh) {
        m.mesh = kind == Kind::LargeOnSurface ? DenseSphere() : MakeModel(kind == Kind::LargeFar);
        SceneObject& object = SceneObject::Create(kind == Kind::Small ? "Small" : "Large");
        object.SetActive(false);
        object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*m.mesh));
        object.AddComponent<MeshRenderer>();
        m.model = &object.AddComponent<PaintableModel>();
        m.texture = &object.AddComponent<PaintableTexture>();
        m.texture->width = 512;
        m.texture->height = 512;
        object.SetActive(true);
        m.model->Tree(); // built once, before any timing
    }
    return m;
}

SphereStamp Stamp() {
    SphereStamp stamp;
    float theta = 0.3f, phi = 1.1f;
    stamp.center = Vector3(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
    stamp.radius = 0.15f;
    stamp.hardness = 0.6f;
    stamp.color = Color(0.2f, -0.4f, 1.3f, 1.0f);
    return stamp;
}

void Run(benchmark::State& state, Kind kind, TriangleSelection selection) {
    Model& m = Get(kind);
    const SphereStamp stamp = Stamp();
    StrokeResult result = m.texture->Paint(*m.model, stamp, selection); // warms the working buffers
    for (auto _ : state) {
        result = m.texture->Paint(*m.model, stamp, selection);
        benchmark::DoNotOptimize(result);
    }
    state.counters["triangles_in_mesh"] = static_cast<double>(m.mesh->TriangleCount());
    state.counters["triangles_rasterised"] = result.triangles;
    state.counters["texels"] = result.texels;
}

// A stroke right after the sphere part of the 1M-triangle model moved (the vertices around the stroke, as a
// deformation does): given as a range the mesh records, or as every position.
void RunAfterChange(benchmark::State& state, bool range) {
    Model& m = Get(Kind::LargeFar);
    const SphereStamp stamp = Stamp();
    std::vector<Vector3> vertices = m.mesh->Vertices();
    const int first = 30 * 101, count = 4 * 101; // four rings of the sphere near the stroke
    std::vector<Vector3> part(vertices.begin() + first, vertices.begin() + first + count);
    m.texture->Paint(*m.model, stamp);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const float scale = 1.0f + 0.001f * static_cast<float>(++frame % 4);
        for (int i = 0; i < count; ++i)
            part[static_cast<size_t>(i)] = vertices[static_cast<size_t>(first + i)] * scale;
        if (range) {
            m.mesh->SetVertexRange(first, part);
        } else {
            std::vector<Vector3> all = vertices;
            std::copy(part.begin(), part.end(), all.begin() + first);
            m.mesh->SetVertices(all);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.texture->Paint(*m.model, stamp));
    }
    m.mesh->SetVertices(vertices);
}

// The reference for the two above: the same pause, no change.
void BM_Stroke1MTrianglesPaused(benchmark::State& state) {
    Model& m = Get(Kind::LargeFar);
    const SphereStamp stamp = Stamp();
    m.texture->Paint(*m.model, stamp);
    for (auto _ : state) {
        state.PauseTiming();
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.texture->Paint(*m.model, stamp));
    }
}

void BM_Stroke10kTriangles(benchmark::State& state) {
    Run(state, Kind::Small, TriangleSelection::Nearby);
}
void BM_Stroke1MTriangles(benchmark::State& state) {
    Run(state, Kind::LargeFar, TriangleSelection::Nearby);
}
void BM_StrokeEveryTriangle1M(benchmark::State& state) {
    Run(state, Kind::LargeFar, TriangleSelection::All);
}
void BM_Stroke1MTrianglesOnSurface(benchmark::State& state) {
    Run(state, Kind::LargeOnSurface, TriangleSelection::Nearby);
}
void BM_StrokeAfterRangeMoved1M(benchmark::State& state) {
    RunAfterChange(state, true);
}
void BM_StrokeAfterAllMoved1M(benchmark::State& state) {
    RunAfterChange(state, false);
}

BENCHMARK(BM_Stroke10kTriangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stroke1MTriangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeEveryTriangle1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stroke1MTrianglesOnSurface)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stroke1MTrianglesPaused)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeAfterRangeMoved1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeAfterAllMoved1M)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Record(reporter, "stroke, 1M triangles (990k away) / 10k triangles", "BM_Stroke1MTriangles",
                  "BM_Stroke10kTriangles", 1.5);
    bench::Record(reporter, "stroke, every triangle of 1M / nearby of 1M", "BM_StrokeEveryTriangle1M",
                  "BM_Stroke1MTriangles", 50.0, bench::Limit::AtLeast);
    bench::Record(reporter, "stroke, 1M triangles all on the surface / 10k", "BM_Stroke1MTrianglesOnSurface",
                  "BM_Stroke10kTriangles", 0.0, bench::Limit::Information);
    // The refit of the triangle tree around the moved range is work the plain stroke does not have: measured at
    // 1.5 to 1.7 with the machine's load, so the limit is 2 (it fails when the refit grows, not with the load).
    bench::Record(reporter, "stroke after a recorded range moved / no change, 1M", "BM_StrokeAfterRangeMoved1M",
                  "BM_Stroke1MTrianglesPaused", 2.0);
    bench::Record(reporter, "stroke after every position moved / no change, 1M", "BM_StrokeAfterAllMoved1M",
                  "BM_Stroke1MTrianglesPaused", 0.0, bench::Limit::Information);
    // The meshes go before the engine's own statics do.
    eng::ResetEngine();
    for (int i = 0; i < 3; ++i)
        Models()[i].mesh.reset();
    return 0;
}
