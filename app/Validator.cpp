/*
 * Loads scene and prefab files through the engine's own loader and turns whatever is wrong into
 * lines of text. A folder check first tests the build list, then gathers and sorts the candidate
 * files and passes them one at a time to the single-file check. That check empties the engine,
 * builds the file's objects, inspects the level catalogues and the levels among the roots, and
 * empties the engine again. Findings and counters pile up in the validator across calls, so one
 * instance can report on many files. Because the engine state is shared, whatever was loaded
 * before a check is gone after it.
 */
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
#include "managers/LevelManager.h"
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

// Walks up the parents and puts each name in front, so a "Bolt" under "Arm" under "Robot" gives
// "Robot/Arm/Bolt". A root gives just its own name.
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
        // The sink holds this object's address, so the capture has to stay where it was made until
        // its destructor removes the sink.
        _id = eng::Log::AddSink([this](const eng::LogRecord& record) {
            if (record.level != eng::LogLevel::Info) messages.push_back(record.message);
        });
        // With the console off, what the loader logs turns up only in the problem list.
        eng::Log::SetConsole(false);
    }
    ~LogCapture() {
        eng::Log::RemoveSink(_id);
        // Switches the console on whatever its state was before, so a capture nested in another
        // would end the outer one's silence.
        eng::Log::SetConsole(true);
    }
    std::vector<std::string> messages;

private:
    int _id = 0;
};

// What stands at `path` when it is not a regular file: "no such file", "a folder", "a FIFO", "a link loop" and
// so on; empty for a regular file.
std::string NotAFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Looks at the entry itself without following a link. That tells a path with nothing at it
    // from a link whose target is missing.
    const fs::file_status link = fs::symlink_status(path, ec);
    if (ec || !fs::exists(link)) return "no such file";
    // Follows links this time, so a link to a regular file passes as a regular file.
    const fs::file_status status = fs::status(path, ec);
    if (ec) {
        if (ec == std::errc::too_many_symbolic_link_levels) return "a link loop, not a file";
        // A missing target can arrive either as an error here or as a status that does not exist
        // further down. Both are worded as a link to nothing.
        if (fs::is_symlink(link)) return "a link to nothing (" + ec.message() + ")";
        return "cannot be read (" + ec.message() + ")";
    }
    if (!fs::exists(status)) return "a link to nothing";
    if (fs::is_regular_file(status)) return {};
    if (fs::is_directory(status)) return "a folder, not a file";
    if (fs::is_fifo(status)) return "a FIFO, not a file";
    if (fs::is_socket(status)) return "a socket, not a file";
    if (fs::is_block_file(status) || fs::is_character_file(status)) return "a device, not a file";
    return "not a regular file";
}

// Whether the first root object of a level file carries a Level (one made from a prefab is taken on trust: the
// prefab's own file is checked by itself).
bool RootHasLevel(const eng::Json& document) {
    // The lookup takes for granted that "objects" exists and has a first element. The caller asks
    // only after TemplateProblem has returned an empty string.
    const eng::Json& root = document["objects"][0];
    if (!root.is_object() || root.contains("prefab")) return true;
    const auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return false;
    for (const eng::Json& component : *components)
        if (component.is_object() && component.value("type", std::string()) == "Level") return true;
    return false;
}

// Visits an object before its children, so catalogues are found, and later reported, from the top
// of the hierarchy down.
void CollectCatalogues(eng::SceneObject& object, std::vector<const Managers::LevelManager*>& found) {
    if (const auto* catalogue = object.GetComponent<Managers::LevelManager>()) found.push_back(catalogue);
    for (eng::Transform* child : object.GetTransform().Children())
        CollectCatalogues(child->GetSceneObject(), found);
}

} // namespace

void Validator::Problem(const std::string& file, const std::string& place, const std::string& what) {
    // An empty place drops out with its colon: "a.json: no such file" against "a.json: scenes[0]:
    // ...".
    _problems.push_back(file + ": " + (place.empty() ? "" : place + ": ") + what);
}

void Validator::CheckFolder(const std::filesystem::path& folder) {
    CheckBuildList(folder / "Build.json");
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code forms are used so that a folder that cannot be opened yields no files instead
    // of an exception.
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
    // Directory iteration has no specified order. Sorting keeps the report in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Only scene and prefab files: anything else with a .json name (curves, settings) is left alone.
        try {
            const eng::Json j = eng::SceneLoader::ParseFile(file, eng::SceneLoader::DisplayName(file));
            if (!j.is_object() || !j.contains("objects")) continue;
        } catch (const std::exception&) {
        }
        // A file that failed to parse above also gets here, because the exception is dropped
        // there. Check parses it again and records the error, so broken JSON is reported and not
        // skipped.
        Check(file);
    }
}

void Validator::Check(const std::filesystem::path& given) {
    std::error_code ec;
    std::filesystem::path file = given;
    // The working directory wins over the assets folder. A relative path found in neither stays as
    // given and is reported by the test below.
    if (file.is_relative() && !std::filesystem::exists(file, ec) &&
        std::filesystem::exists(eng::AssetStore::Root() / file, ec))
        file = eng::AssetStore::Root() / file;
    const std::string name = eng::SceneLoader::DisplayName(file);
    // Counted before the file is looked at, so a missing file is part of the total too.
    ++_files;
    // Returning here leaves the engine as it was, since the first reset comes later.
    if (const std::string what = NotAFile(file); !what.empty()) {
        Problem(name, "", what);
        return;
    }
    // Each file is read into an empty engine, as the game would meet it, and the engine is emptied again after.
    eng::ResetEngine();
    eng::AssetStore::Clear();
    InstallEngineModules();
    // These point at objects in the active scene, so they may be used only until the reset at the
    // end of this method.
    std::vector<eng::SceneObject*> roots;
    {
        // The inner block limits the capture to loading. The console is back on before the object
        // checks start.
        LogCapture log;
        try {
            const eng::Json document = eng::SceneLoader::ParseFile(file, name);
            // If parsing or building throws, the assignment does not happen and the list stays
            // empty, so the catalogue and level checks below find nothing to do.
            roots = eng::SceneLoader::Build(eng::SceneManager::ActiveScene(), document, name);
        } catch (const std::exception& e) {
            // The loader's message already names the file and the place.
            _problems.push_back(e.what());
        }
        // Read while the capture is still alive, and after the exception's own text, which
        // therefore comes first in the report.
        for (const std::string& message : log.messages)
            _problems.push_back(name + ": " + message);
    }
    CheckCatalogues(name, roots);
    for (eng::SceneObject* root : roots) {
        // Only root objects are asked for a Level; one further down the hierarchy is neither
        // counted nor checked.
        const Level* level = root->GetComponent<Level>();
        if (!level) continue;
        ++_levels;
        const std::string at = PathOf(*root) + " (Level)";
        // A failure here does not end the checks. The tests below go on to name the single fields,
        // so one missing field can give two lines.
        if (!level->Validate())
            Problem(name, at, "fails Validate: it needs a progressHandler and at least one reference point");
        if (!level->progressHandler) Problem(name, at + ".progressHandler", "not set");
        if (!level->playerStartPoint)
            Problem(name, at + ".playerStartPoint", "not set: the player has nowhere to start");
        // Having no points is accepted when a referenceSurface is set; only the lack of both is
        // reported here.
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
            // The vertices are moved out of the model's local space by its transform before they
            // are compared with the reference positions.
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
            // Stays null both without a filter and with a filter that has no mesh. The chain below
            // tells the two apart.
            const eng::Mesh* mesh = filter ? filter->GetMeshIfAny() : nullptr;
            // Each test relies on the ones before it, so only the first failure is reported. A
            // mesh of 500 vertices with no texture coordinates passes the first two and fails the
            // third, since 0 differs from 500.
            if (!filter)
                Problem(name, modelAt, "the deformable mesh has no MeshFilter");
            else if (!mesh || mesh->VertexCount() == 0)
                Problem(name, modelAt + " (MeshFilter)", "no mesh");
            else if (static_cast<int>(mesh->UVs().size()) != mesh->VertexCount())
                Problem(name, modelAt + " (MeshFilter)",
                        "the mesh has no texture coordinates, so it cannot be painted");
            // The renderer, collider and layer tests do not depend on the mesh or on each other,
            // so a model can collect all three problems.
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
        // The cast gives null for an unset handler and for one of another type, so the picture
        // checks apply to paint levels only.
        if (const auto* paint = dynamic_cast<const Kestrum::PaintProgressHandler*>(level->progressHandler.Get())) {
            const std::string paintAt = PathOf(paint->GetSceneObject()) + " (Kestrum::PaintProgressHandler)";
            if (!paint->comparisonTexture) {
                Problem(name, paintAt + ".comparisonTexture", "not set: there is nothing to compare the paint with");
            } else {
                const eng::Texture2D& picture = *paint->comparisonTexture;
                // Without a targetTexture there is no size to compare with, and its absence has
                // been reported above.
                if (level->targetTexture && (picture.Width() != level->targetTexture->width ||
                                             picture.Height() != level->targetTexture->height))
                    Problem(name, paintAt + ".comparisonTexture",
                            eng::Format("{0} is {1} x {2} texels, the painted texture {3} x {4}: they must be the same "
                                        "size",
                                        picture.AssetPath(), picture.Width(), picture.Height(),
                                        level->targetTexture->width, level->targetTexture->height));
                int marked = 0;
                // The bound is inclusive. As fractions of 255, an alpha of 179 (about 0.702)
                // counts and 178 (about 0.698) does not.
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
    // Installed again after the reset, as at the start, so the engine is left empty but with its
    // modules in place.
    InstallEngineModules();
}

void Validator::CheckBuildList(const std::filesystem::path& file) {
    const std::string name = eng::SceneLoader::DisplayName(file);
    std::vector<std::filesystem::path> scenes;
    try {
        scenes = eng::SceneLoader::ReadBuildList(file);
    } catch (const std::exception& e) {
        // The text is kept without the file and place prefix that Problem would add, just as Check
        // does with the loader's exceptions.
        _problems.push_back(e.what());
        return;
    }
    if (scenes.empty()) Problem(name, "scenes", "empty: the game has no scene to start with");
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string at = "scenes[" + std::to_string(i) + "]";
        // Shows the entry relative to the assets root with forward slashes: with a root of
        // /game/assets, /game/assets/Levels/One.json reads "Levels/One.json".
        const std::string shown = scenes[i].lexically_relative(eng::AssetStore::Root()).generic_string();
        if (const std::string what = NotAFile(scenes[i]); !what.empty()) {
            // "is no such file" would read badly, so that one answer is reworded. The comparison
            // depends on the exact text NotAFile returns, so the two have to change together.
            Problem(name, at, shown + " is " + (what == "no such file" ? "not there" : what));
            continue;
        }
        if (scenes[i].extension() != ".json") {
            Problem(name, at, shown + " is not a scene file (a scene is a .json file)");
            continue;
        }
        try {
            // The scene is parsed but not built, so this tells only whether it has the form of a
            // scene file. Its objects are examined when Check is given the file.
            const eng::Json j = eng::SceneLoader::ParseFile(scenes[i], shown);
            if (!j.is_object() || !j.contains("objects"))
                Problem(name, at, shown + " is not a scene file (it has no \"objects\")");
        } catch (const std::exception& e) {
            Problem(name, at, std::string("not a scene file: ") + e.what());
        }
    }
}

// Needs the roots alive, so Check calls it before its final reset. With no roots, or no catalogue
// among them, it adds nothing.
void Validator::CheckCatalogues(const std::string& name, const std::vector<eng::SceneObject*>& roots) {
    std::vector<const Managers::LevelManager*> catalogues;
    for (eng::SceneObject* root : roots)
        CollectCatalogues(*root, catalogues);
    for (const Managers::LevelManager* catalogue : catalogues) {
        const std::string at = PathOf(catalogue->GetSceneObject()) + " (Managers::LevelManager).levelGroups";
        if (catalogue->levelGroups.empty()) Problem(name, at, "empty: the game has no level to play");
        for (size_t g = 0; g < catalogue->levelGroups.size(); ++g) {
            const Managers::LevelGroup& group = catalogue->levelGroups[g];
            // Indexes count from zero: the first entry of the second group is reported at
            // "levelGroups[1].levels[0]".
            const std::string groupAt = at + "[" + std::to_string(g) + "].levels";
            if (group.levels.empty()) Problem(name, groupAt, "empty: a group needs at least one level");
            for (size_t i = 0; i < group.levels.size(); ++i) {
                const std::string entryAt = groupAt + "[" + std::to_string(i) + "]";
                const eng::Prefab* level = group.levels[i].Get();
                if (!level) {
                    Problem(name, entryAt, "no level (a null entry, or a file that did not load)");
                    // The tests below dereference the entry, so a null one has to stop here.
                    continue;
                }
                // The root is searched for a Level only when the template itself has no problem,
                // so an entry gives at most one line.
                if (const std::string problem = Managers::LevelManager::TemplateProblem(*level); !problem.empty())
                    Problem(name, entryAt, level->FileName() + ": " + problem);
                else if (!RootHasLevel(level->Document()))
                    Problem(name, entryAt,
                            level->FileName() + ": its root object has no Level, so nothing can be played");
            }
        }
    }
}

} // namespace app
