#pragma once

// The game's levels as the benchmarks use them: every level file under Assets/Levels loaded through the game's own
// loading (the prefab instantiated, its Level component read), so the figures follow the catalogue. A level's
// deformable model is its Level's deformable mesh; its targets are the Level's reference points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AssetsFolder.h"
#include "EngineModules.h"
#include "core/FrameLoop.h"
#include "core/Lifecycle.h"
#include "core/SceneObject.h"
#include "data/AssetStore.h"
#include "data/FieldCodec.h"
#include "data/Prefab.h"
#include "managers/Level.h"
#include "mesh/Mesh.h"
#include "surface/DeformableMesh.h"
#include "surface/DeformerProgressHandler.h"
#include <fstream>

namespace bench {

/// Makes the game's assets and types available (once).
inline bool InstallGame() {
    static const bool ready = [] {
        const std::filesystem::path assets = app::FindAssetsFolder();
        if (assets.empty()) {
            std::fprintf(stderr, "no Assets folder found (run from the repository)\n");
            return false;
        }
        eng::AssetStore::SetRoot(assets);
        app::InstallEngineModules();
        return true;
    }();
    return ready;
}

/// One level of the catalogue as loaded.
struct LevelFacts {
    std::string asset; ///< e.g. "Levels/Meadow/Star.json"
    std::string name;  ///< e.g. "Star"
    int vertices = 0;
    int triangles = 0;
    int referencePoints = 0;
    bool deforms = false; ///< progress is the share of moved vertices
};

/// A level instantiated in the active scene, destroyed with this object.
class LoadedLevel {
public:
    explicit LoadedLevel(const std::string& asset) {
        if (!InstallGame()) return;
        eng::Ref<eng::Prefab> prefab = eng::AssetStore::TryLoad<eng::Prefab>(asset);
        if (!prefab) return;
        _root = eng::Instantiate(*prefab.Get());
        if (_root) _level = _root->GetComponent<Level>();
    }
    ~LoadedLevel() {
        if (_root) eng::DestroyImmediate(*_root);
    }
    LoadedLevel(const LoadedLevel&) = delete;
    LoadedLevel& operator=(const LoadedLevel&) = delete;

    Level* Get() const { return _level; }
    /// The level's deformable mesh component, or null.
    SurfaceDeformation::DeformableMesh* Deformable() const { return _level ? _level->deformableMesh.Get() : nullptr; }
    /// The reference points' world positions as the deformers get them: the listed ones, then those the level
    /// makes at load.
    std::vector<eng::Vector3> Targets() const {
        return _level ? _level->ReferencePositions() : std::vector<eng::Vector3>{};
    }

private:
    eng::SceneObject* _root = nullptr;
    Level* _level = nullptr;
};

/// Every level file of the catalogue, loaded once each.
inline std::vector<LevelFacts> Catalogue() {
    std::vector<LevelFacts> out;
    if (!InstallGame()) return out;
    const std::filesystem::path root = eng::AssetStore::Root();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Levels")) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        if (file.find(".mesh.") != std::string::npos || file.find(".material.") != std::string::npos) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        LevelFacts facts;
        facts.asset = std::filesystem::relative(file, root).generic_string();
        facts.name = file.stem().string();
        LoadedLevel level(facts.asset);
        if (!level.Get()) continue;
        if (auto* deformable = level.Deformable(); deformable && deformable->Mesh()) {
            facts.vertices = deformable->Mesh()->VertexCount();
            facts.triangles = deformable->Mesh()->TriangleCount();
        }
        facts.referencePoints = static_cast<int>(level.Targets().size());
        facts.deforms = dynamic_cast<SurfaceDeformation::DeformerProgressHandler*>(level.Get()->progressHandler.Get());
        out.push_back(facts);
    }
    return out;
}

/// The deformation level with the most vertices (any level with a deformable mesh when none deforms).
inline LevelFacts LargestDeformationLevel() {
    LevelFacts best;
    bool bestDeforms = false;
    for (const LevelFacts& facts : Catalogue()) {
        if (facts.vertices == 0) continue;
        if ((facts.deforms && !bestDeforms) || (facts.deforms == bestDeforms && facts.vertices > best.vertices)) {
            best = facts;
            bestDeforms = facts.deforms;
        }
    }
    return best;
}

/// The player's deformer radius as the game scene sets it (0.45 when the scene does not say).
inline float PlayerDeformerRadius() {
    if (!InstallGame()) return 0.45f;
    float radius = 0.45f;
    const std::filesystem::path scene = eng::AssetStore::Root() / "Scenes" / "Game.json";
    std::ifstream in(scene);
    const eng::Json document = eng::Json::parse(in, nullptr, false);
    std::vector<const eng::Json*> pending = {&document};
    while (!pending.empty()) {
        const eng::Json* node = pending.back();
        pending.pop_back();
        if (node->is_object()) {
            if (node->contains("type") && (*node)["type"] == "SurfaceDeformation::Deformer" &&
                node->contains("fields") && (*node)["fields"].contains("radius"))
                return (*node)["fields"]["radius"].get<float>();
            for (const auto& [key, value] : node->items())
                pending.push_back(&value);
        } else if (node->is_array()) {
            for (const auto& value : *node)
                pending.push_back(&value);
        }
    }
    return radius;
}

/// A path over a model at the player's pace: lanes of latitude round the model's centre (from 70 degrees south to
/// 70 north, a deformer's width apart), each point pushed out to the model's surface in its direction (the
/// farthest vertex in about that direction). World space.
inline std::vector<eng::Vector3> SurfacePath(const std::vector<eng::Vector3>& worldVertices, float deformerRadius,
                                             float stepLength) {
    std::vector<eng::Vector3> path;
    if (worldVertices.empty()) return path;
    eng::Vector3 lo = worldVertices[0], hi = lo;
    for (const eng::Vector3& v : worldVertices) {
        lo = eng::Vector3::Min(lo, v);
        hi = eng::Vector3::Max(hi, v);
    }
    const eng::Vector3 centre = (lo + hi) * 0.5f;
    const float size = (hi - lo).Magnitude() * 0.5f;
    // The model's radius by direction, sampled on a latitude-longitude table of the farthest vertex.
    constexpr int Rows = 64, Columns = 128;
    std::vector<float> reach(Rows * Columns, 0.0f);
    constexpr float Pi = 3.14159265f;
    for (const eng::Vector3& v : worldVertices) {
        const eng::Vector3 d = v - centre;
        const float length = d.Magnitude();
        if (!(length > 0.0f)) continue;
        const float latitude = std::asin(std::clamp(d.y / length, -1.0f, 1.0f));
        const float longitude = std::atan2(d.z, d.x);
        const int row = std::clamp(static_cast<int>((latitude / Pi + 0.5f) * Rows), 0, Rows - 1);
        const int column = std::clamp(static_cast<int>((longitude / (2 * Pi) + 0.5f) * Columns), 0, Columns - 1);
        reach[row * Columns + column] = std::max(reach[row * Columns + column], length);
    }
    const float laneGap = std::max(1.5f * deformerRadius, 1e-3f) / std::max(size, 1e-3f);
    for (float latitude = -70.0f * Pi / 180.0f; latitude <= 70.0f * Pi / 180.0f; latitude += laneGap) {
        const float around = 2 * Pi * size * std::cos(latitude);
        const int steps = std::max(1, static_cast<int>(around / stepLength));
        const int row = std::clamp(static_cast<int>((latitude / Pi + 0.5f) * Rows), 0, Rows - 1);
        for (int s = 0; s < steps; ++s) {
            const float longitude = -Pi + 2 * Pi * static_cast<float>(s) / static_cast<float>(steps);
            const int column = std::clamp(static_cast<int>((longitude / (2 * Pi) + 0.5f) * Columns), 0, Columns - 1);
            float r = reach[row * Columns + column];
            if (!(r > 0.0f)) r = size;
            const eng::Vector3 d(std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                                 std::cos(latitude) * std::sin(longitude));
            path.push_back(centre + d * r);
        }
    }
    return path;
}

/// `count` points spread evenly over a sphere of `radius` round `centre`, each raised by up to `bump` × radius
/// by a smooth pattern (a target shape near the surface, with thousands of points as the game's levels have).
inline std::vector<eng::Vector3> TargetShell(eng::Vector3 centre, float radius, int count, float bump) {
    std::vector<eng::Vector3> points;
    points.reserve(static_cast<size_t>(count));
    const float golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float a = golden * static_cast<float>(i);
        const eng::Vector3 d(ring * std::cos(a), y, ring * std::sin(a));
        const float r = radius * (1.0f + bump * std::sin(3.0f * a) * std::cos(2.0f * y * 3.14159265f));
        points.push_back(centre + d * r);
    }
    return points;
}

} // namespace bench
