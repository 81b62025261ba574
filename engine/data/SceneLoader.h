#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/Asset.h"
#include "data/FieldCodec.h"

namespace eng {

/// A scene-object template read from a prefab file (the same format as a scene file, with one root object).
class Prefab : public Asset {
public:
    Prefab(Json document, std::string fileName) : _document(std::move(document)), _fileName(std::move(fileName)) {}
    /// The parsed file.
    const Json& Document() const { return _document; }
    /// The file's name as messages show it.
    const std::string& FileName() const { return _fileName; }

private:
    Json _document;
    std::string _fileName;
};

/// Reads scene and prefab files into scene objects. The format:
/// {"objects": [{"name": "Player", "active": true, "layer": 8,
///               "transform": {"position": [0, 1, 0], "euler": [0, 0, 0], "scale": [1, 1, 1]},
///               "components": [{"type": "Kestrum::Player", "enabled": true, "fields": {...}}],
///               "children": [...]},
///              {"prefab": "Prefabs/Tree.json", "name": "Tree 2", "transform": {...}}]}
/// Field values follow FieldCodec; references name objects of the same file by their path of names. A broken file
/// is refused whole with one error naming the file and the place; nothing of it stays in the scene.
class SceneLoader {
public:
    /// Installs the scene loader into SceneManager and the prefab loader into AssetStore (idempotent).
    static void Install();
    /// Loads a scene file (absolute, or relative to the assets folder) into `scene`; logs and returns false on error.
    static bool LoadInto(Scene& scene, const std::filesystem::path& file);
    /// Builds every object of a parsed document into `scene` (under `parent`), running creation hooks of the
    /// active ones at the end. Throws LoadError; on error nothing is left behind.
    static std::vector<SceneObject*> Build(Scene& scene, const Json& document, const std::string& fileName,
                                           Transform* parent = nullptr);
    /// Parses a JSON file; a syntax error names the line and column.
    static Json ParseFile(const std::filesystem::path& file, const std::string& displayName);
    /// The name a file goes by in messages: its path under the assets folder when it is inside it.
    static std::string DisplayName(const std::filesystem::path& file);
    /// Reads a build list file ({"scenes": ["Scenes/Game.json", ...]}); paths come back under the assets folder.
    static std::vector<std::filesystem::path> ReadBuildList(const std::filesystem::path& file);
    /// Reads the assets folder's Build.json into SceneManager's build list; logs and returns false on error.
    static bool LoadBuildList();
};

/// Makes a copy of a prefab's object tree in the active scene (or under `parent`), keeping the prefab root's pose.
/// Creation hooks run during the call when the template is active. Null (with an error logged) on bad data.
SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
/// The same, placed at a world position and rotation.
SceneObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
/// Deep-copies a live object tree: every registered field is copied, and references that point inside the tree
/// are remapped to the copy.
SceneObject& Instantiate(SceneObject& original, Transform* parent = nullptr);
SceneObject& Instantiate(SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
/// Copies the object tree of a component and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(T& original, const Vector3& position,
                                                        const Quaternion& rotation, Transform* parent = nullptr) {
    SceneObject& copy = Instantiate(original.GetSceneObject(), position, rotation, parent);
    const auto& from = original.GetSceneObject().Components();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == &original) return static_cast<T&>(*copy.Components()[i]);
    return *copy.template GetComponent<T>();
}

} // namespace eng
