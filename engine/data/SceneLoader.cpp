/*
 * Turns JSON files into scene objects and hooks that reading up to SceneManager and AssetStore.
 * Read and Check join a relative path to the assets folder, derive a display name for messages,
 * parse the file and hand the document to a SceneBuilder made for the target scene. Finish is a
 * separate step, reached only once a whole document has been built. Read and LoadBuildList turn a
 * LoadError into a log entry and false, while Build, Check and ReadBuildList let it reach the
 * caller.
 */
#include "data/SceneLoader.h"

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "data/AssetStore.h"
#include "data/DataFile.h"
#include "data/SceneBuilder.h"
#include "data/TypeRegistry.h"

namespace eng {

void SceneLoader::Install() {
    static bool installed = false;
    // A repeated call does not put back a scene reader replaced in the meantime;
    // InstallSceneReader does so on every call.
    if (installed) return;
    installed = true;
    InstallSceneReader();
    AssetStore::RegisterLoader<Prefab>([](const std::filesystem::path& full) {
        std::string name = DisplayName(full);
        Json document = ParseFile(full, name);
        // The outline is checked here so that a broken prefab is reported where it is loaded.
        DataFile file(name);
        file.CheckKeys(document, {"objects"}, "", "expected an object with an \"objects\" list");
        // The contains test must come first: operator[] on a non-const Json object would add a
        // null entry for a missing key.
        if (!document.contains("objects") || !document["objects"].is_array())
            file.Fail("objects", "expected a list of objects");
        return std::make_unique<Prefab>(std::move(document), name);
    });
    TypeRegistry::DescribeAsset("Prefab", "*.json holding one root object",
                                "A scene-object template (a level object, say) that Instantiate copies.");
}

std::string SceneLoader::DisplayName(const std::filesystem::path& file) {
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(AssetStore::Root(), ec);
    // Both paths are canonicalised because lexically_relative only compares components; the weak
    // form also accepts a file that does not exist.
    auto full = std::filesystem::weakly_canonical(file.is_absolute() ? file : AssetStore::Root() / file, ec);
    if (!ec) {
        auto rel = full.lexically_relative(root);
        // The first component is compared whole, so a folder called "..old" still counts as
        // inside. With root /a/assets, /a/assets/Scenes/Game.json gives "Scenes/Game.json", while
        // /a/other.json gives "../other.json" and falls through to the path as passed.
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return file.generic_string();
}

Json SceneLoader::ParseFile(const std::filesystem::path& file, const std::string& displayName) {
    return DataFile::Load(file, displayName);
}

std::vector<SceneObject*> SceneLoader::Build(Scene& scene, const Json& document, const std::string& fileName,
                                             Transform* parent) {
    SceneBuilder builder(scene, fileName);
    return SceneBuilder::Finish(builder.Build(document, parent));
}

void SceneLoader::InstallSceneReader() {
    // Scene loads leave the hooks to SceneManager, which runs them once the old scene is gone.
    SceneManager::SetLoader([](Scene& scene, const std::filesystem::path& file) { return Read(scene, file, false); });
}

void SceneLoader::Check(const std::filesystem::path& file) {
    std::filesystem::path full = file.is_absolute() ? file : AssetStore::Root() / file;
    std::string name = DisplayName(full);
    Json document = ParseFile(full, name);
    Scene scratch("check of " + name);
    SceneBuilder builder(scratch, name);
    // Built in the building state, the objects never ran a hook; taking them down again runs none either.
    for (SceneObject* root : builder.Build(document, nullptr))
        DestroyImmediate(*root);
}

bool SceneLoader::LoadInto(Scene& scene, const std::filesystem::path& file) {
    return Read(scene, file, true);
}

bool SceneLoader::Read(Scene& scene, const std::filesystem::path& file, bool runHooks) {
    std::filesystem::path full = file.is_absolute() ? file : AssetStore::Root() / file;
    // Worked out before the try so that the Json::exception handler can still name the file.
    std::string name = DisplayName(full);
    try {
        Json document = ParseFile(full, name);
        SceneBuilder builder(scene, name);
        std::vector<SceneObject*> roots = builder.Build(document, nullptr);
        if (runHooks) SceneBuilder::Finish(roots);
        return true;
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return false;
    } catch (const Json::exception& e) {
        // Readers check types before they ask the library for values; should one not, the file is still named.
        Log::Error(name + ": " + e.what());
        return false;
    }
}

std::vector<std::filesystem::path> SceneLoader::ReadBuildList(const std::filesystem::path& file) {
    std::string name = DisplayName(file);
    DataFile reader(name);
    // The path is used as passed, without the join that Read does, so LoadBuildList passes one
    // already under the assets folder.
    Json document = ParseFile(file, name);
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array())
        reader.Fail("scenes", "expected a list of scene paths");
    reader.CheckKeys(document, {"scenes"}, "");
    std::vector<std::filesystem::path> scenes;
    const Json& list = document["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = DataFile::At("scenes", i);
        if (!list[i].is_string()) reader.Fail(at, "expected a scene path");
        try {
            scenes.push_back(AssetStore::Root() / AssetStore::NormalisePath(list[i].get<std::string>()));
        } catch (const LoadError& e) {
            reader.Fail(at, e.what());
        }
    }
    return scenes;
}

bool SceneLoader::LoadBuildList() {
    try {
        // The list is read in full before SetBuildList is called, so a LoadError leaves the
        // previous build list in place.
        SceneManager::SetBuildList(ReadBuildList(AssetStore::Root() / "Build.json"));
        return true;
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return false;
    }
}

} // namespace eng
