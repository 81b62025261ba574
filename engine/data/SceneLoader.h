#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/Asset.h"
#include "data/FieldCodec.h"
#include "data/LiveCopy.h"
#include "data/Prefab.h"

namespace eng {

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
    /// Makes this module's reader the scene manager's loader again (after a test put a stand-in there).
    static void InstallSceneReader();
    /// Loads a scene file (absolute, or relative to the assets folder) into `scene`; logs and returns false on error.
    static bool LoadInto(Scene& scene, const std::filesystem::path& file);
    /// Builds every object of a parsed document into `scene` (under `parent`), running creation hooks of the
    /// active ones at the end. Throws LoadError; on error nothing is left behind.
    static std::vector<SceneObject*> Build(Scene& scene, const Json& document, const std::string& fileName,
                                           Transform* parent = nullptr);
    /// Reads a scene or prefab file (absolute, or relative to the assets folder) as a load would, every object,
    /// field and reference, into a scene of its own that is thrown away, so no hook runs and nothing stays. Throws
    /// LoadError naming the file and the place of the first problem.
    static void Check(const std::filesystem::path& file);
    /// Parses a JSON file; a syntax error names the line and column.
    static Json ParseFile(const std::filesystem::path& file, const std::string& displayName);
    /// The name a file goes by in messages: its path under the assets folder when it is inside it.
    static std::string DisplayName(const std::filesystem::path& file);
    /// Reads a build list file ({"scenes": ["Scenes/Game.json", ...]}); paths come back under the assets folder.
    static std::vector<std::filesystem::path> ReadBuildList(const std::filesystem::path& file);
    /// Reads the assets folder's Build.json into SceneManager's build list; logs and returns false on error.
    static bool LoadBuildList();

private:
    static bool Read(Scene& scene, const std::filesystem::path& file, bool runHooks);
};

} // namespace eng
