// The game's surface work against its plain forms, measured in one run; the ratios are printed after the table.
// A deformation step at 1M vertices with the game's deformer radius: the plain scan must cost at least 100 times
// ours, on a large model and on one of the game's size (a hundred times as dense). Counting the moved vertices of
// 1M: the plain count at least 1000 times ours. A texture check of a 2048 x 2048 painted texture: ours at most 3
// times a memcpy of its texels. One painter frame (nearest point and stroke) on a 1M-triangle model: at most 1.5
// times the same frame on a 10k-triangle model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "data/SceneLoader.h"
#include "mesh/MeshFilter.h"
#include "paint/PaintModule.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "paint/SphereBrush.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/RenderModule.h"
#include "render/RenderTexture.h"
#include "support/Figures.h"
#include "support/SurfaceReference.h"
#include "surface/DeformableMesh.h"
#include "surface/Deformer.h"
#include "surface/DeformerProgressHandler.h"
#include "surface/PaintProgressHandler.h"
#include "surface/Painter.h"

namespace {

using namespace eng;
namespace reference = eng::testing::reference;

void Install() {
    static bool installed = [] {
        ResetEngine();
        SceneLoader::Install();
        InstallRenderModule();
        InstallPaintModule();
        Vanto::RegisterGameTypes();
        return true;
    }();
    (void)installed;
}

// ---- Deformation: a sphere of radius 20 with 1000 x 1000 segments (1M vertices, about 0.13 apart: near the game's
// models' spacing), the game's deformer (radius 0.45, as on the player) driving lanes round it at the player's pace
// of 0.03 units a step, with four reference points inside. The dense case puts the 1M vertices on a sphere of the
// game's own model size (radius 1.6), a hundred times as close: every step then moves hundreds of them.
constexpr float SphereRadius = 20.0f;
constexpr float GameModelRadius = 1.6f;
constexpr float DeformerRadius = 0.45f;
const std::vector<Vector3> Targets = {{12, 5, 0}, {-12, 5, 0}, {0, -5, 12}, {0, -5, -12}};

std::vector<Vector3> Grid(float sphereRadius) {
    return Mesh::CreateSphere(sphereRadius, 1000, 999)->Vertices();
}

Vector3 PathPoint(int step, float sphereRadius) {
    // Lanes of latitude 10 to 60 degrees north and south, one round each.
    const int perLane = static_cast<int>(2.0f * 3.14159265f * sphereRadius * 0.95f / 0.03f);
    const int lane = (step / perLane) % 16;
    const float latitude = (lane < 8 ? 1.0f : -1.0f) * (0.17f + 0.1f * static_cast<float>(lane % 8));
    const float longitude = 0.03f / (sphereRadius * std::cos(latitude)) * static_cast<float>(step % perLane);
    return Vector3(std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                   std::cos(latitude) * std::sin(longitude)) *
           sphereRadius;
}

std::unique_ptr<Mesh>& GridMesh() {
    static std::unique_ptr<Mesh> mesh;
    return mesh;
}

void PlainSteps(benchmark::State& state, float sphereRadius) {
    Install();
    const std::vector<Vector3> verts = Grid(sphereRadius);
    reference::Deformation plain(verts);
    Mesh mesh;
    mesh.SetVertices(verts);
    SceneObject& object = SceneObject::Create("Plain");
    int step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(plain.DeformThePlane(object.GetTransform(), PathPoint(step++, sphereRadius), Targets,
                                                      DeformerRadius, &mesh));
    state.counters["moved"] = plain.CountPaintedVerts();
}

void OurSteps(benchmark::State& state, float sphereRadius) {
    Install();
    GridMesh() = std::make_unique<Mesh>();
    GridMesh()->SetVertices(Grid(sphereRadius));
    SceneObject& object = SceneObject::Create("Ours");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*GridMesh()));
    auto& mesh = object.AddComponent<SurfaceDeformation::DeformableMesh>();
    mesh.DeformThePlane(Vector3(0, 0, 0), Targets, DeformerRadius); // builds the grid, away from the surface
    int step = 0;
    for (auto _ : state)
        mesh.DeformThePlane(PathPoint(step++, sphereRadius), Targets, DeformerRadius);
    state.counters["moved"] = mesh.DeformedCount();
}

void BM_DeformStepPlainScan1M(benchmark::State& state) {
    PlainSteps(state, SphereRadius);
}
void BM_DeformStepOurs1M(benchmark::State& state) {
    OurSteps(state, SphereRadius);
}
void BM_DeformStepPlainScan1MDense(benchmark::State& state) {
    PlainSteps(state, GameModelRadius);
}
void BM_DeformStepOurs1MDense(benchmark::State& state) {
    OurSteps(state, GameModelRadius);
}

// ---- Counting: the moved count of 1M vertices, a third of them moved.
void BM_CountPlain1M(benchmark::State& state) {
    reference::Deformation plain(std::vector<Vector3>(1000000));
    for (size_t i = 0; i < plain.deformed.size(); i += 3)
        plain.deformed[i] = 1;
    float prev = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain.deformed.data());
        const float share = static_cast<float>(plain.CountPaintedVerts()) / static_cast<float>(plain.deformed.size());
        benchmark::DoNotOptimize(prev < share);
        prev = share;
        benchmark::ClobberMemory();
    }
}

void BM_CountOurs1M(benchmark::State& state) {
    Install();
    std::vector<Vector3> verts = Grid(SphereRadius);
    auto source = std::make_unique<Mesh>();
    source->SetVertices(verts);
    SceneObject& object = SceneObject::Create("Counted");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*source));
    auto& mesh = object.AddComponent<SurfaceDeformation::DeformableMesh>();
    mesh.DeformThePlane(Vector3(0, 20, 0), Targets, 23.0f);
    auto& progress = object.AddComponent<SurfaceDeformation::DeformerProgressHandler>();
    progress.deformableMesh = Ref<SurfaceDeformation::DeformableMesh>(mesh);
    for (auto _ : state) {
        benchmark::DoNotOptimize(progress.CheckProgress());
        benchmark::ClobberMemory();
    }
    object.SetActive(false);
}

// ---- Texture check: a 2048 x 2048 float texture, painted in blotches, against a mask of its middle.
constexpr int TextureSide = 2048;

struct CheckRig {
    std::unique_ptr<RenderTexture> painted;
    std::unique_ptr<Texture2D> mask;
    Kestrum::PaintProgressHandler* handler = nullptr;
};

CheckRig& Rig() {
    static CheckRig rig;
    if (!rig.handler) {
        Install();
        rig.painted = std::make_unique<RenderTexture>(TextureSide, TextureSide);
        Color* texels = rig.painted->Pixels();
        for (int y = 0; y < TextureSide; ++y)
            for (int x = 0; x < TextureSide; ++x)
                texels[y * TextureSide + x] = Color(0.1f, -0.2f, 0.3f, ((x / 37 + y / 53) % 3) ? 1.0f : 0.0f);
        rig.painted->MarkModified();
        rig.mask = std::make_unique<Texture2D>(TextureSide, TextureSide);
        for (int y = 0; y < TextureSide; ++y)
            for (int x = 0; x < TextureSide; ++x) {
                const float dx = x - TextureSide / 2.0f, dy = y - TextureSide / 2.0f;
                rig.mask->SetPixel(x, y, Color(1, 1, 1, dx * dx + dy * dy < 700.0f * 700.0f ? 1.0f : 0.0f));
            }
        // The renderer is an editor-set field, so the object comes from scene text as a level's would.
        SceneObject& object = *SceneLoader::Build(SceneManager::ActiveScene(), Json::parse(R"({"objects": [
            {"name": "Checked", "components": [{"type": "MeshRenderer"},
              {"type": "Kestrum::PaintProgressHandler", "fields": {"meshRenderer": {"object": "Checked"}}}]}]})"),
                                                  "bench scene")
                                   .front();
        object.GetComponent<MeshRenderer>()->GetMaterial().SetTexture("_DisplacementMap", Ref<Texture>(*rig.painted));
        rig.handler = object.GetComponent<Kestrum::PaintProgressHandler>();
        rig.handler->comparisonTexture = Ref<Texture2D>(*rig.mask);
        rig.handler->BuildPixelIndices();
    }
    return rig;
}

void BM_TextureCheckMemcpy2048(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(TextureSide) * TextureSide * sizeof(Color);
    std::vector<Color> from(static_cast<size_t>(TextureSide) * TextureSide, Color(1, 1, 1, 1));
    std::vector<Color> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_TextureCheckOurs2048(benchmark::State& state) {
    CheckRig& rig = Rig();
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.handler->CheckProgress());
}

void BM_TextureCheckPlain2048(benchmark::State& state) {
    CheckRig& rig = Rig();
    reference::TextureCheck plain;
    plain.BuildPixelIndices(*rig.mask);
    bool started;
    for (auto _ : state)
        benchmark::DoNotOptimize(plain.CheckProgress(*rig.painted, started));
}

// ---- Painter frame: nearest of four points and one stroke, on the stroke benchmark's two models.
constexpr int FarQuadsX = 660, FarQuadsZ = 750; // 2 × 660 × 750 = 990 000 triangles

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

struct PainterRig {
    std::unique_ptr<Mesh> mesh;
    Painter* painter = nullptr;
};

PainterRig& Painters(bool large) {
    static PainterRig rigs[2];
    PainterRig& rig = rigs[large ? 1 : 0];
    if (!rig.painter) {
        Install();
        rig.mesh = MakeModel(large);
        SceneObject& model = SceneObject::Create(large ? "Large" : "Small");
        model.SetActive(false);
        model.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*rig.mesh));
        model.AddComponent<MeshRenderer>();
        auto& paintable = model.AddComponent<PaintableModel>();
        auto& texture = model.AddComponent<PaintableTexture>();
        model.SetActive(true);
        paintable.Tree();
        std::vector<Ref<Transform>> points;
        for (const Vector3& p : {Vector3(0, 3, 0), Vector3(3, 0, 0), Vector3(0, -3, 0), Vector3(0, 0, 3)}) {
            Transform& t = SceneObject::Create("Point").GetTransform();
            t.SetPosition(p);
            points.emplace_back(t);
        }
        SceneObject& player = SceneObject::Create("Painter");
        const float theta = 0.3f, phi = 1.1f;
        player.GetTransform().SetPosition(
            Vector3(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi)));
        auto& brush = player.AddComponent<SphereBrush>();
        brush.radius = 0.15f;
        brush.hardness = 0.6f;
        rig.painter = &player.AddComponent<Painter>();
        rig.painter->MyDecal = Ref<SphereBrush>(brush);
        rig.painter->SetTarget(&paintable, &texture, points);
        rig.painter->Enable(true);
    }
    return rig;
}

void RunPainter(benchmark::State& state, bool large) {
    PainterRig& rig = Painters(large);
    rig.painter->OnUpdate(); // warms the stroke's buffers
    for (auto _ : state)
        rig.painter->OnUpdate();
    state.counters["triangles_in_mesh"] = static_cast<double>(rig.mesh->TriangleCount());
}
void BM_PainterFrame10kTriangles(benchmark::State& state) {
    RunPainter(state, false);
}
void BM_PainterFrame1MTriangles(benchmark::State& state) {
    RunPainter(state, true);
}

BENCHMARK(BM_DeformStepPlainScan1M)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_DeformStepOurs1M)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_DeformStepPlainScan1MDense)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_DeformStepOurs1MDense)->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK(BM_CountPlain1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountOurs1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureCheckMemcpy2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureCheckOurs2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureCheckPlain2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PainterFrame10kTriangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PainterFrame1MTriangles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Record(reporter, "deformation step at 1M vertices, plain scan / ours",
                  "BM_DeformStepPlainScan1M/iterations:200", "BM_DeformStepOurs1M/iterations:20000", 100.0,
                  bench::Limit::AtLeast);
    bench::Record(reporter, "deformation step at 1M vertices, dense, plain scan / ours",
                  "BM_DeformStepPlainScan1MDense/iterations:200", "BM_DeformStepOurs1MDense/iterations:5000", 100.0,
                  bench::Limit::AtLeast);
    bench::Record(reporter, "moved count at 1M vertices, plain / ours", "BM_CountPlain1M", "BM_CountOurs1M", 1000.0,
                  bench::Limit::AtLeast);
    bench::Record(reporter, "texture check 2048 x 2048 / memcpy of its texels", "BM_TextureCheckOurs2048",
                  "BM_TextureCheckMemcpy2048", 3.0);
    bench::Record(reporter, "texture check 2048 x 2048, plain read-back / ours", "BM_TextureCheckPlain2048",
                  "BM_TextureCheckOurs2048", 0.0, bench::Limit::Information);
    bench::Record(reporter, "painter frame, 1M-triangle model / 10k-triangle model", "BM_PainterFrame1MTriangles",
                  "BM_PainterFrame10kTriangles", 1.5);
    eng::ResetEngine();
    return 0;
}
