// Cost of one sphere-brush stroke on a model of 10k triangles, on the same model with 990k more triangles away
// from the brush, and of the plain stroke that visits every triangle of the larger one; measured in one run, the
// two ratios are printed after the table. The larger model may cost at most 1.5 times the smaller, and must cost
// at least 50 times less than the plain stroke.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/FrameLoop.h"
#include "core/SceneObject.h"
#include "math/MathF.h"
#include "paint/PaintModule.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "mesh/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/RenderModule.h"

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

Model* Models() {
    static Model models[2];
    return models;
}

Model& Get(bool large) {
    static bool installed = [] {
        ResetEngine();
        InstallRenderModule();
        InstallPaintModule();
        return true;
    }();
    (void)installed;
    Model& m = Models()[large ? 1 : 0];
    if (!m.mesh) {
        m.mesh = MakeModel(large);
        SceneObject& object = SceneObject::Create(large ? "Large" : "Small");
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

void Run(benchmark::State& state, bool large, TriangleSelection selection) {
    Model& m = Get(large);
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

void BM_Stroke10kTriangles(benchmark::State& state) {
    Run(state, false, TriangleSelection::Nearby);
}
void BM_Stroke1MTriangles(benchmark::State& state) {
    Run(state, true, TriangleSelection::Nearby);
}
void BM_StrokeEveryTriangle1M(benchmark::State& state) {
    Run(state, true, TriangleSelection::All);
}

BENCHMARK(BM_Stroke10kTriangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stroke1MTriangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeEveryTriangle1M)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // With repetitions, the medians stand for each case.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.benchmark_name();
            double time = run.GetAdjustedRealTime();
            if (name.find("10k") != std::string::npos)
                _small = time;
            else if (name.find("EveryTriangle") != std::string::npos)
                _naive = time;
            else if (name.find("1M") != std::string::npos)
                _large = time;
        }
        if (_small > 0 && _large > 0 && _naive > 0 && !_printed) {
            _printed = true;
            GetOutputStream() << "1M-triangle model / 10k-triangle model: " << _large / _small << " (limit 1.5)\n"
                              << "every-triangle stroke / 1M-triangle model: " << _naive / _large << " (at least 50)\n";
        }
    }

private:
    double _small = 0, _large = 0, _naive = 0;
    bool _printed = false;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The meshes go before the engine's own statics do.
    eng::ResetEngine();
    for (int i = 0; i < 2; ++i)
        Models()[i].mesh.reset();
    return 0;
}
