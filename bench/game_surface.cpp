// The game's surface work against its plain forms, measured in one run; the ratios are printed after the table.
// A deformation step with the same steps on both sides, at the game's settings: the plain scan must cost at least
// 30 times ours on the largest level of the catalogue and on a 200k-vertex sphere, at least 100 times on a
// 1M-vertex sphere. Counting the moved vertices of 1M: the plain count at least 1000 times ours. A texture check
// of a 2048 x 2048 painted texture: ours at most 3 times a memcpy of its texels. One painter frame (nearest point
// and stroke) on a 1M-triangle model: at most 1.5 times the same frame on a 10k-triangle model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "core/FrameLoop.h"
#include "core/Lifecycle.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "data/SceneLoader.h"
#include "mesh/MeshFilter.h"
#include "paint/PaintModule.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "paint/SphereBrush.h"
#include "physics/MeshCollider.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/RenderModule.h"
#include "render/RenderTexture.h"
#include "support/Catalogue.h"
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
        return bench::InstallGame();
    }();
    (void)installed;
}

// The player's deformer radius as the game scene sets it.
float Radius() {
    static const float radius = bench::PlayerDeformerRadius();
    return radius;
}

// ---- Deformation: the same steps on both sides, at the game's settings: the player's deformer radius, a path over
// the model at the player's pace, the level's reference points. The largest deformation level of the catalogue,
// loaded as the game loads it; and spheres of 200k and 1M vertices about as far apart as the levels' (0.13),
// with 3000 reference points on a bumpy shell round them. The plain scan looks at every vertex each step and at
// every target for each moved one, and hands the whole array to the mesh; ours finds the vertices near the
// deformer in the vertex grid and each one's target in the target tree, and hands the mesh only what moved. Every
// repetition starts from a fresh model. The level's mesh collider is taken off for this figure (its refresh has
// figures of its own).
constexpr float PlayerStep = 0.03f; // world units a physics step at the player's pace
constexpr float SphereSpacing = 0.13f;
constexpr int ShellTargets = 3000;

struct DeformationCase {
    std::string name;  // for the figure
    std::string level; // the level's asset, or empty for a sphere
    int segments = 0;  // the sphere's, when no level
    float sphereRadius = 0.0f;
    std::vector<Vector3> path;
    std::vector<Vector3> targets;
    Vector3 centre; // of the model's box, in world space
    int steps = 0;
};

std::vector<DeformationCase>& Cases() {
    static std::vector<DeformationCase> cases;
    return cases;
}

std::unique_ptr<Mesh> SphereModel(const DeformationCase& c) {
    return Mesh::CreateSphere(c.sphereRadius, c.segments, c.segments - 1);
}

std::vector<Vector3> WorldVertices(const Transform& transform, const Mesh& mesh) {
    std::vector<Vector3> out;
    out.reserve(mesh.Vertices().size());
    for (const Vector3& v : mesh.Vertices())
        out.push_back(transform.TransformPoint(v));
    return out;
}

void PlainDeformation(benchmark::State& state, const DeformationCase& c) {
    Install();
    std::unique_ptr<bench::LoadedLevel> level;
    std::unique_ptr<Mesh> mesh;
    SceneObject& sphere = SceneObject::Create("Plain");
    const Transform* transform = &sphere.GetTransform();
    if (!c.level.empty()) {
        level = std::make_unique<bench::LoadedLevel>(c.level);
        transform = &level->Deformable()->GetTransform();
        mesh = level->Deformable()->Mesh()->Clone();
    } else {
        mesh = SphereModel(c);
    }
    reference::Deformation plain(mesh->Vertices());
    plain.DeformThePlane(*transform, c.centre, c.targets, Radius(), mesh.get()); // as ours below: moves nothing
    size_t step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            plain.DeformThePlane(*transform, c.path[step++ % c.path.size()], c.targets, Radius(), mesh.get()));
    state.counters["moved"] = plain.CountPaintedVerts();
    DestroyImmediate(sphere);
}

void OurDeformation(benchmark::State& state, const DeformationCase& c) {
    Install();
    std::unique_ptr<bench::LoadedLevel> level;
    std::unique_ptr<Mesh> source;
    SceneObject& sphere = SceneObject::Create("Ours");
    SurfaceDeformation::DeformableMesh* deformable = nullptr;
    if (!c.level.empty()) {
        level = std::make_unique<bench::LoadedLevel>(c.level);
        deformable = level->Deformable();
        if (auto* collider = deformable->GetComponent<MeshCollider>()) DestroyImmediate(*collider);
    } else {
        source = SphereModel(c);
        sphere.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*source));
        deformable = &sphere.AddComponent<SurfaceDeformation::DeformableMesh>();
    }
    // A first step at the model's centre, which reaches no vertex, makes the vertex grid and the target tree: work
    // done once a level, not a step.
    // The targets are passed with a key, as the player's deformer passes its snapshot of the reference points.
    const uint64_t key = SurfaceDeformation::DeformableMesh::NewTargetsKey();
    deformable->DeformThePlane(c.centre, c.targets, Radius(), key);
    size_t step = 0;
    for (auto _ : state)
        deformable->DeformThePlane(c.path[step++ % c.path.size()], c.targets, Radius(), key);
    state.counters["moved"] = deformable->DeformedCount();
    DestroyImmediate(sphere);
}

void AddDeformationCases() {
    bench::InstallGame();
    const bench::LevelFacts largest = bench::LargestDeformationLevel();
    if (!largest.asset.empty()) {
        bench::LoadedLevel level(largest.asset);
        DeformationCase c;
        c.level = largest.asset;
        c.targets = level.Targets();
        const auto* deformable = level.Deformable();
        const std::vector<Vector3> world = WorldVertices(deformable->GetTransform(), *deformable->Mesh());
        c.path = bench::SurfacePath(world, Radius(), PlayerStep);
        c.centre = deformable->GetTransform().TransformPoint(deformable->Mesh()->GetBounds().center);
        c.steps = static_cast<int>(c.path.size()); // once over the model
        c.name = "largest level (" + largest.name + ", " + std::to_string(largest.vertices) + " vertices, " +
                 std::to_string(c.targets.size()) + " points)";
        Cases().push_back(std::move(c));
    } else {
        std::printf("no deformation level found: the level figures are left out\n");
    }
    for (int segments : {448, 1000}) {
        DeformationCase c;
        c.segments = segments;
        // The circumference holds `segments` vertices SphereSpacing apart.
        c.sphereRadius = SphereSpacing * static_cast<float>(segments) / (2.0f * 3.14159265f);
        c.targets = bench::TargetShell(Vector3::Zero(), c.sphereRadius, ShellTargets, 0.05f);
        const std::unique_ptr<Mesh> mesh = SphereModel(c);
        c.path = bench::SurfacePath(mesh->Vertices(), Radius(), PlayerStep);
        c.steps = segments > 500 ? 500 : 2000; // a stretch of play: the plain scan is slow
        c.name =
            (segments > 500 ? "1M" : "200k") + std::string(" vertices, ") + std::to_string(ShellTargets) + " points";
        Cases().push_back(std::move(c));
    }
    for (const DeformationCase& c : Cases()) {
        benchmark::RegisterBenchmark(("BM_DeformPlain " + c.name).c_str(), PlainDeformation, c)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(c.steps);
        benchmark::RegisterBenchmark(("BM_DeformOurs " + c.name).c_str(), OurDeformation, c)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(c.steps);
    }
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
    std::vector<Vector3> verts = Mesh::CreateSphere(20.0f, 1000, 999)->Vertices();
    auto source = std::make_unique<Mesh>();
    source->SetVertices(verts);
    SceneObject& object = SceneObject::Create("Counted");
    object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*source));
    auto& mesh = object.AddComponent<SurfaceDeformation::DeformableMesh>();
    const std::vector<Vector3> targets = {{12, 5, 0}, {-12, 5, 0}, {0, -5, 12}, {0, -5, -12}};
    mesh.DeformThePlane(Vector3(0, 20, 0), targets, 23.0f);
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

BENCHMARK(BM_CountPlain1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountOurs1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureCheckMemcpy2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureCheckOurs2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureCheckPlain2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PainterFrame10kTriangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PainterFrame1MTriangles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    AddDeformationCases();
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const DeformationCase& c : Cases()) {
        const double limit = c.level.empty() ? (c.segments > 500 ? 100.0 : 30.0) : 30.0;
        bench::Record(reporter,
                      "deformation step, plain scan / ours, " + c.name + ", " + std::to_string(c.steps) + " steps",
                      "BM_DeformPlain " + c.name, "BM_DeformOurs " + c.name, limit, bench::Limit::AtLeast);
    }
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
