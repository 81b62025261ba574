#include "Validator.h"

#include <algorithm>
#include <system_error>

#include "EngineModules.h"
#include "core/FrameLoop.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "data/AssetStore.h"
#include "data/LoadError.h"
#include "data/SceneLoader.h"
#include "managers/Level.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFilter.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "physics/MeshCollider.h"
#include "render/MeshRenderer.h"
#include "render/Texture2D.h"
#include "surface/DeformableMesh.h"
#include "surface/PaintProgressHandler.h"
#include "surface/ProgressHandler.h"
#include "surface/ReferenceCheck.h"

namespace app {

namespace {

// The layer the player's surface detector walks on.
constexpr int WalkableLayer = 8;

std::string PathOf(const eng::SceneObject& object) {
    std::string path = object.Name();
    for (const eng::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetSceneObject().Name() + "/" + path;
    return path;
}

// Collects the loader's and the engine's warnings and errors while a file is read, so a reference that does not
// resolve or a picture that does not load counts as a problem of that file.
class LogCapture {
public:
    LogCapture() {
        _id = eng::Log::AddSink([this](const eng::LogRecord& record) {
            if (record.level != eng::LogLevel::Info) messages.push_back(record.message);
        });
        eng::Log::SetConsole(false);
    }
    ~LogCapture() {
        eng::Log::RemoveSink(_id);
        eng::Log::SetConsole(true);
    }
    std::vector<std::string> messages;

private:
    int _id = 0;
};

} // namespace

void Validator::Problem(const std::string& file, const std::string& place, const std::string& what) {
    _problems.push_back(file + ": " + (place.empty() ? "" : place + ": ") + what);
}

void Validator::CheckFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (!it->is_regular_file(ec) || path.extension() != ".json") continue;
        const std::string name = path.filename().string();
        // Meshes, materials, controllers and the build list are read by their own loaders when something uses them.
        if (name.ends_with(".mesh.json") || name.ends_with(".material.json") || name.ends_with(".controller.json") ||
            name == "Build.json")
            continue;
        if (path.string().find("/Materials/") != std::string::npos) continue;
        files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Only scene and prefab files: anything else with a .json name (curves, settings) is left alone.
        try {
            const eng::Json j = eng::SceneLoader::ParseFile(file, eng::SceneLoader::DisplayName(file));
            if (!j.is_object() || !j.contains("objects")) continue;
        } catch (const std::exception&) {
        }
        Check(file);
    }
}

void Validator::Check(const std::filesystem::path& given) {
    std::error_code ec;
    std::filesystem::path file = given;
    if (file.is_relative() && !std::filesystem::exists(file, ec) &&
        std::filesystem::exists(eng::AssetStore::Root() / file, ec))
        file = eng::AssetStore::Root() / file;
    const std::string name = eng::SceneLoader::DisplayName(file);
    ++_files;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Problem(name, "", "no such file");
        return;
    }
    // Each file is read into an empty engine, as the game would meet it, and the engine is emptied again after.
    eng::ResetEngine();
    eng::AssetStore::Clear();
    InstallEngineModules();
    std::vector<eng::SceneObject*> roots;
    {
        LogCapture log;
        try {
            const eng::Json document = eng::SceneLoader::ParseFile(file, name);
            roots = eng::SceneLoader::Build(eng::SceneManager::ActiveScene(), document, name);
        } catch (const std::exception& e) {
            // The loader's message already names the file and the place.
            _problems.push_back(e.what());
        }
        for (const std::string& message : log.messages)
            _problems.push_back(name + ": " + message);
    }
    for (eng::SceneObject* root : roots) {
        const Level* level = root->GetComponent<Level>();
        if (!level) continue;
        ++_levels;
        const std::string at = PathOf(*root) + " (Level)";
        if (!level->Validate())
            Problem(name, at, "fails Validate: it needs a progressHandler and at least one reference point");
        if (!level->progressHandler) Problem(name, at + ".progressHandler", "not set");
        if (!level->playerStartPoint)
            Problem(name, at + ".playerStartPoint", "not set: the player has nowhere to start");
        if (level->referencePoints.empty() && !level->referenceSurface)
            Problem(name, at + ".referencePoints", "empty, and the level has no referenceSurface");
        for (size_t i = 0; i < level->referencePoints.size(); ++i)
            if (!level->referencePoints[i])
                Problem(name, at + ".referencePoints[" + std::to_string(i) + "]", "not set");
        // The points must be able to shape the model: enough of them, and none far off it.
        if (level->deformableMesh && level->deformableMesh->VertCount() > 0) {
            const SurfaceDeformation::DeformableMesh& deformable = *level->deformableMesh;
            std::vector<eng::Vector3> vertices;
            vertices.reserve(deformable.Verts().size());
            for (const eng::Vector3& v : deformable.Verts())
                vertices.push_back(deformable.GetTransform().TransformPoint(v));
            for (const std::string& problem :
                 SurfaceDeformation::ReferenceCheck::Problems(vertices, level->ReferencePositions()))
                Problem(name, at, "level '" + root->Name() + "' " + problem);
        }
        if (!level->deformableMesh) {
            Problem(name, at + ".deformableMesh", "not set");
        } else {
            const eng::SceneObject& model = level->deformableMesh->GetSceneObject();
            const std::string modelAt = PathOf(model);
            const auto* filter = model.GetComponent<eng::MeshFilter>();
            const eng::Mesh* mesh = filter ? filter->GetMeshIfAny() : nullptr;
            if (!filter)
                Problem(name, modelAt, "the deformable mesh has no MeshFilter");
            else if (!mesh || mesh->VertexCount() == 0)
                Problem(name, modelAt + " (MeshFilter)", "no mesh");
            else if (static_cast<int>(mesh->UVs().size()) != mesh->VertexCount())
                Problem(name, modelAt + " (MeshFilter)",
                        "the mesh has no texture coordinates, so it cannot be painted");
            if (!model.GetComponent<eng::MeshRenderer>())
                Problem(name, modelAt, "no MeshRenderer: the player's particles take their material from it");
            if (!model.GetComponent<eng::MeshCollider>())
                Problem(name, modelAt, "no MeshCollider: the player cannot stand on it");
            if (model.Layer() != WalkableLayer)
                Problem(name, modelAt,
                        "on layer " + std::to_string(model.Layer()) + ", not the walkable layer " +
                            std::to_string(WalkableLayer));
        }
        if (!level->targetModel) Problem(name, at + ".targetModel", "not set: the painter has nothing to paint");
        if (!level->targetTexture) Problem(name, at + ".targetTexture", "not set: the painter has nothing to paint");
        if (const auto* paint = dynamic_cast<const Kestrum::PaintProgressHandler*>(level->progressHandler.Get())) {
            const std::string paintAt = PathOf(paint->GetSceneObject()) + " (Kestrum::PaintProgressHandler)";
            if (!paint->comparisonTexture) {
                Problem(name, paintAt + ".comparisonTexture", "not set: there is nothing to compare the paint with");
            } else {
                const eng::Texture2D& picture = *paint->comparisonTexture;
                if (level->targetTexture && (picture.Width() != level->targetTexture->width ||
                                             picture.Height() != level->targetTexture->height))
                    Problem(name, paintAt + ".comparisonTexture",
                            eng::Format("{0} is {1} x {2} texels, the painted texture {3} x {4}: they must be the same "
                                        "size",
                                        picture.AssetPath(), picture.Width(), picture.Height(),
                                        level->targetTexture->width, level->targetTexture->height));
                int marked = 0;
                for (const eng::Color& c : picture.GetPixels())
                    if (c.a >= 0.7f) ++marked;
                if (marked == 0)
                    Problem(name, paintAt + ".comparisonTexture",
                            picture.AssetPath() + " marks no texel (none has an alpha of 0.7 or more)");
            }
        }
    }
    eng::ResetEngine();
    eng::AssetStore::Clear();
    InstallEngineModules();
}

} // namespace app
