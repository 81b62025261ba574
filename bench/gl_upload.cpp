// Uploads to the graphics card, each against a raw GL call sending the same bytes, measured in one run. Judged: the
// mesh upload after a real deformation step on the largest deformation level (positions, normals and uvs; the
// surface rates follow the moved vertices) against raw uploads of the same attributes' changed spans (positions
// and surface rates over the span of positions the mesh recorded, normals over the span it rewrote); the
// paint upload of the rectangles strokes marked (one stroke, two strokes before one upload) against a raw upload
// of those rectangles; one whole deformation step as the game runs it against a budget of 1 ms. Shown: uploads of
// a pressed-in plane. Needs a display (make bench runs it under a virtual X server when there is none); without one
// it says so and records nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

#include "core/FrameLoop.h"
#include "core/Lifecycle.h"
#include "mesh/Mesh.h"
#include "paint/PaintableTexture.h"
#include "physics/MeshCollider.h"
#include "platform/GLMeshCache.h"
#include "platform/GLTextureCache.h"
#include "platform/Window.h"
#include "render/RenderTexture.h"
#include "support/Catalogue.h"
#include "support/Figures.h"
#include "surface/Deformer.h"

namespace {

using namespace eng;

constexpr int Divisions = 446;                            // 447² ≈ 200k vertices
constexpr int DentFirst = 447 * 200, DentCount = 447 * 3; // three rows of the grid

std::unique_ptr<Mesh> Surface(bool withUvs) {
    auto mesh = Mesh::CreatePlane(20, 20, Divisions, Divisions);
    if (!withUvs) mesh->SetUVs({});
    return mesh;
}

// A raw upload of `count` positions into a buffer of the mesh's size, finished before the clock stops.
void RawSubData(benchmark::State& state, int count) {
    std::vector<Vector3> positions = Surface(false)->Vertices();
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vector3)), positions.data(),
                 GL_DYNAMIC_DRAW);
    for (auto _ : state) {
        // Paused as the cache's runs are while the mesh changes, so both carry the same harness cost.
        state.PauseTiming();
        positions[0].y += 1e-3f;
        state.ResumeTiming();
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * sizeof(Vector3), positions.data());
        glFinish();
    }
    glDeleteBuffers(1, &buffer);
}

void BM_RawSubDataAllPositions(benchmark::State& state) {
    RawSubData(state, (Divisions + 1) * (Divisions + 1));
}
void BM_RawSubDataDentPositions(benchmark::State& state) {
    RawSubData(state, DentCount);
}

// The cache's upload after each change; the change itself (SetVertices, SetVertexRange) is left out of the time.
void CacheUpload(benchmark::State& state, bool withUvs, bool range) {
    ResetEngine();
    auto mesh = Surface(withUvs);
    GLMeshCache cache;
    cache.Get(*mesh);
    glFinish();
    std::vector<Vector3> positions = mesh->Vertices();
    std::vector<Vector3> dent(positions.begin() + DentFirst, positions.begin() + DentFirst + DentCount);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const float depth = 0.01f * static_cast<float>(++frame % 8);
        for (Vector3& v : dent)
            v.y = -depth;
        if (range) {
            mesh->SetVertexRange(DentFirst, dent);
        } else {
            std::copy(dent.begin(), dent.end(), positions.begin() + DentFirst);
            mesh->SetVertices(positions);
        }
        state.ResumeTiming();
        cache.Get(*mesh);
        glFinish();
    }
    cache.Release();
    mesh.reset();
    ResetEngine();
}

void BM_CacheAllPositionsNoUvs(benchmark::State& state) {
    CacheUpload(state, false, false);
}
void BM_CacheAllPositionsWithUvs(benchmark::State& state) {
    CacheUpload(state, true, false);
}
void BM_CacheDentRangeWithUvs(benchmark::State& state) {
    CacheUpload(state, true, true);
}
void BM_CacheDentRangeNoUvs(benchmark::State& state) {
    CacheUpload(state, false, true);
}

// ---- Paint uploads: the rectangles paint strokes marked on a float target, through the texture cache, against a
// raw glTexSubImage2D of the same rectangles. At the size of the game's paint textures (the largest of the
// catalogue's levels) and at 1024², one stroke (a brush's footprint) and two strokes apart before one upload.
struct PaintCase {
    std::string name;
    int width = 0, height = 0;
    std::vector<RenderTexture::TexelRect> rects;
};

std::vector<PaintCase>& PaintCases() {
    static std::vector<PaintCase> cases;
    return cases;
}

void AddPaintCases() {
    int width = 0, height = 0;
    for (const bench::LevelFacts& facts : bench::Catalogue()) {
        bench::LoadedLevel level(facts.asset);
        if (const PaintableTexture* texture = level.Get() ? level.Get()->targetTexture.Get() : nullptr)
            if (texture->width * texture->height > width * height) width = texture->width, height = texture->height;
    }
    std::vector<std::pair<int, int>> sizes = {{1024, 1024}};
    if (width > 0) sizes.insert(sizes.begin(), {width, height});
    for (auto [w, h] : sizes) {
        // A brush footprint: about a tenth of the texture across, as the player's brush on a level's model.
        const int bw = std::max(2, w / 10), bh = std::max(2, h / 8);
        const RenderTexture::TexelRect one{w / 2 - bw / 2, h / 2 - bh / 2, bw, bh};
        const RenderTexture::TexelRect other{w / 5, h / 4, bw, bh};
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        PaintCases().push_back({"one stroke, " + size, w, h, {one}});
        PaintCases().push_back({"two strokes, " + size, w, h, {one, other}});
    }
}

void RawTexSubImageRects(benchmark::State& state, const PaintCase& c) {
    std::vector<Color> texels(static_cast<size_t>(c.width) * c.height, Color(0.5f, 0.25f, 0, 1));
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, c.width, c.height, 0, GL_RGBA, GL_FLOAT, texels.data());
    for (auto _ : state) {
        state.PauseTiming();
        texels[static_cast<size_t>(c.rects[0].y) * c.width + c.rects[0].x].r += 1e-3f;
        state.ResumeTiming();
        glPixelStorei(GL_UNPACK_ROW_LENGTH, c.width);
        for (const RenderTexture::TexelRect& r : c.rects)
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_FLOAT,
                            texels.data() + static_cast<size_t>(r.y) * c.width + r.x);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glFinish();
    }
    glDeleteTextures(1, &name);
}

void CacheRects(benchmark::State& state, const PaintCase& c) {
    ResetEngine();
    auto target = std::make_unique<RenderTexture>(c.width, c.height, TextureFormat::RGBAFloat, 0);
    target->Clear(Color(0.5f, 0.25f, 0, 1));
    GLTextureCache cache;
    cache.Get(*target);
    for (auto _ : state) {
        state.PauseTiming();
        // Each stroke marks its own rectangle, as the painter does; the upload comes after all of them.
        for (const RenderTexture::TexelRect& r : c.rects) {
            target->Pixels()[static_cast<size_t>(r.y) * c.width + r.x].r += 1e-3f;
            target->MarkModified(std::span<const RenderTexture::TexelRect>(&r, 1));
        }
        state.ResumeTiming();
        cache.Get(*target);
        glFinish();
    }
    cache.Release();
    target.reset();
    ResetEngine();
}

// ---- After a real deformation step on the largest deformation level (its model with normals and uvs, its
// reference points, the player's deformer radius and pace): the mesh cache's upload against a raw
// glBufferSubData of the changed span of positions the mesh recorded, each after the same steps (outside the
// clock). And the whole step as the game runs it: the player's deformer moving the vertices (normals follow in
// the mesh), the mesh collider refreshed, and the upload, against a budget of 1 ms.
struct LevelRig {
    std::string name;
    std::unique_ptr<bench::LoadedLevel> level;
    SurfaceDeformation::DeformableMesh* deformable = nullptr;
    SurfaceDeformation::Deformer* deformer = nullptr;
    std::vector<Vector3> path;
    Vector3 centre;
    size_t step = 0;
};

// A fresh copy of the largest level with a deformer aimed at it; null without one. `collider`: keep the level's
// mesh collider (else it is taken off, so only the upload is left for the clock).
std::unique_ptr<LevelRig> MakeLevelRig(bool collider) {
    static const bench::LevelFacts largest = bench::LargestDeformationLevel();
    if (largest.asset.empty()) return nullptr;
    auto rig = std::make_unique<LevelRig>();
    rig->name = "largest level (" + largest.name + ", " + std::to_string(largest.vertices) + " vertices)";
    rig->level = std::make_unique<bench::LoadedLevel>(largest.asset);
    rig->deformable = rig->level->Deformable();
    if (!rig->deformable) return nullptr;
    if (!collider) {
        if (auto* own = rig->deformable->GetComponent<MeshCollider>()) DestroyImmediate(*own);
    } else {
        rig->deformable->refreshCollider = true; // the character walks on the moved surface
    }
    const Transform& model = rig->deformable->GetTransform();
    std::vector<Vector3> world;
    for (const Vector3& v : rig->deformable->Mesh()->Vertices())
        world.push_back(model.TransformPoint(v));
    rig->path = bench::SurfacePath(world, bench::PlayerDeformerRadius(), 0.03f);
    rig->centre = model.TransformPoint(rig->deformable->Mesh()->GetBounds().center);
    SceneObject& holder = SceneObject::Create("Deformer");
    rig->deformer = &holder.AddComponent<SurfaceDeformation::Deformer>();
    rig->deformer->radius = bench::PlayerDeformerRadius();
    rig->deformer->SetTargetPositions(rig->deformable, rig->level->Get()->ReferencePositions());
    // A first step at the centre reaches nothing and makes the grid and the target tree.
    holder.GetTransform().SetPosition(rig->centre);
    rig->deformer->OnFixedUpdate();
    return rig;
}

// The deformer's next step along the path that moves something (none when the model is done).
void StepThatMoves(LevelRig& rig) {
    Mesh& mesh = *rig.deformable->Mesh();
    const uint64_t before = mesh.Version();
    for (size_t tries = 0; tries < rig.path.size() && mesh.Version() == before; ++tries) {
        rig.deformer->GetTransform().SetPosition(rig.path[rig.step++ % rig.path.size()]);
        rig.deformer->OnFixedUpdate();
    }
}

std::string& LevelName() {
    static std::string name;
    return name;
}

void BM_CacheAfterLevelStep(benchmark::State& state) {
    ResetEngine();
    bench::InstallGame();
    auto rig = MakeLevelRig(false);
    if (!rig) return state.SkipWithError("no deformation level");
    LevelName() = rig->name;
    Mesh& mesh = *rig->deformable->Mesh();
    GLMeshCache cache;
    cache.Get(mesh);
    glFinish();
    for (auto _ : state) {
        state.PauseTiming();
        StepThatMoves(*rig);
        state.ResumeTiming();
        cache.Get(mesh);
        glFinish();
    }
    cache.Release();
    rig.reset();
    ResetEngine();
}

void BM_RawSubDataAfterLevelStep(benchmark::State& state) {
    ResetEngine();
    bench::InstallGame();
    auto rig = MakeLevelRig(false);
    if (!rig) return state.SkipWithError("no deformation level");
    Mesh& mesh = *rig->deformable->Mesh();
    // The same attributes the game's copy keeps: positions, normals, and the surface's two rates of change (two
    // vectors a vertex) over the moved span; each changed span goes up in one call, with nothing worked out.
    const auto vertices = static_cast<GLsizeiptr>(mesh.Vertices().size());
    std::vector<Vector3> rates(2 * mesh.Vertices().size());
    GLuint buffers[3] = {};
    glGenBuffers(3, buffers);
    const GLsizeiptr widths[3] = {sizeof(Vector3), sizeof(Vector3), 2 * sizeof(Vector3)};
    for (int b = 0; b < 3; ++b) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[b]);
        glBufferData(GL_ARRAY_BUFFER, vertices * widths[b], nullptr, GL_DYNAMIC_DRAW);
    }
    auto send = [&](int b, int first, int count, const void* data) {
        if (count <= 0) return;
        glBindBuffer(GL_ARRAY_BUFFER, buffers[b]);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first) * widths[b],
                        static_cast<GLsizeiptr>(count) * widths[b], data);
    };
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StepThatMoves(*rig);
        const Mesh::PositionChange& change = mesh.LastPositionChange();
        const int first = change.since != 0 ? change.first : 0;
        const int count = change.since != 0 ? change.count : mesh.VertexCount();
        const int normalsFirst = change.normalsSince != 0 ? change.normalsFirst : 0;
        const int normalsCount = change.normalsSince != 0 ? change.normalsCount : mesh.VertexCount();
        bytes += static_cast<double>(count) * 3 * sizeof(Vector3) + static_cast<double>(normalsCount) * sizeof(Vector3);
        state.ResumeTiming();
        send(0, first, count, mesh.Vertices().data() + first);
        if (mesh.Normals().size() == mesh.Vertices().size())
            send(1, normalsFirst, normalsCount, mesh.Normals().data() + normalsFirst);
        send(2, first, count, rates.data() + 2 * static_cast<size_t>(first));
        glFinish();
    }
    state.counters["span_bytes"] = bytes / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    glDeleteBuffers(3, buffers);
    rig.reset();
    ResetEngine();
}

void BM_WholeStepLargestLevel(benchmark::State& state) {
    ResetEngine();
    bench::InstallGame();
    auto rig = MakeLevelRig(true);
    if (!rig) return state.SkipWithError("no deformation level");
    Mesh& mesh = *rig->deformable->Mesh();
    GLMeshCache cache;
    cache.Get(mesh);
    glFinish();
    for (auto _ : state) {
        StepThatMoves(*rig);
        cache.Get(mesh);
        glFinish();
    }
    cache.Release();
    rig.reset();
    ResetEngine();
}

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    if (!Window::DisplayAvailable()) {
        std::printf("no display: the GL upload figures are left out\n");
        return 0;
    }
    Window window;
    if (!window.Open({"bench", 64, 64, false})) {
        std::printf("no GL window (%s): the GL upload figures are left out\n", window.Error().c_str());
        return 0;
    }
    benchmark::RegisterBenchmark("BM_RawSubDataAllPositions", BM_RawSubDataAllPositions)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RawSubDataDentPositions", BM_RawSubDataDentPositions)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CacheAllPositionsNoUvs", BM_CacheAllPositionsNoUvs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CacheAllPositionsWithUvs", BM_CacheAllPositionsWithUvs)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CacheDentRangeWithUvs", BM_CacheDentRangeWithUvs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CacheDentRangeNoUvs", BM_CacheDentRangeNoUvs)->Unit(benchmark::kMicrosecond);
    bench::InstallGame();
    AddPaintCases();
    for (const PaintCase& c : PaintCases()) {
        benchmark::RegisterBenchmark(("BM_RawTexSubImage " + c.name).c_str(), RawTexSubImageRects, c)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_CachePaint " + c.name).c_str(), CacheRects, c)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_CacheAfterLevelStep", BM_CacheAfterLevelStep)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(400);
    benchmark::RegisterBenchmark("BM_RawSubDataAfterLevelStep", BM_RawSubDataAfterLevelStep)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(400);
    benchmark::RegisterBenchmark("BM_WholeStepLargestLevel", BM_WholeStepLargestLevel)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(400);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A 200k-vertex plane pressed in over three rows: easier than a deformation step (one dense range, no
    // scattered vertices), shown, not judged.
    bench::Record(reporter, "mesh upload, plane 200k, all positions, no uvs / raw glBufferSubData",
                  "BM_CacheAllPositionsNoUvs", "BM_RawSubDataAllPositions", 0.0, bench::Limit::Information);
    bench::Record(reporter, "mesh upload, plane 200k, 3 rows, no uvs / raw glBufferSubData", "BM_CacheDentRangeNoUvs",
                  "BM_RawSubDataDentPositions", 0.0, bench::Limit::Information);
    bench::Record(reporter, "mesh upload, plane 200k, 3 rows, uvs / raw glBufferSubData", "BM_CacheDentRangeWithUvs",
                  "BM_RawSubDataDentPositions", 0.0, bench::Limit::Information);
    bench::Record(reporter, "mesh upload, plane 200k, all positions, uvs / raw glBufferSubData",
                  "BM_CacheAllPositionsWithUvs", "BM_RawSubDataAllPositions", 0.0, bench::Limit::Information);
    for (const PaintCase& c : PaintCases())
        bench::Record(reporter, "paint upload of the marked rectangles / raw upload of them, " + c.name,
                      "BM_CachePaint " + c.name, "BM_RawTexSubImage " + c.name, 3.0);
    bench::Record(reporter,
                  "mesh upload after a deformation step, positions normals rates / raw upload of their spans, " +
                      LevelName(),
                  "BM_CacheAfterLevelStep", "BM_RawSubDataAfterLevelStep", 3.0);
    bench::RecordBudget("one deformation step with normals, collider and upload / 1 ms, " + LevelName(),
                        reporter.Nanoseconds("BM_WholeStepLargestLevel"), 1e6);
    window.Close();
    return 0;
}
