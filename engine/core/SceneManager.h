#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/Scene.h"

namespace eng {

namespace detail {
/// Carries out a scene load asked for during the frame (the frame loop calls this at the end of the frame).
void ProcessPendingSceneLoad();
} // namespace detail

/// The loaded scenes, the build list, scene loads by build index and objects that survive them.
class SceneManager {
public:
    /// Reads a scene file into a freshly created scene, its objects left in the building state (SceneManager runs
    /// their hooks once the scene is active); returns false (having logged why, and left nothing) on failure.
    using Loader = std::function<bool(Scene& scene, const std::filesystem::path& file)>;

    /// The ordered scene files that build indices refer to.
    static void SetBuildList(std::vector<std::filesystem::path> scenes);
    static const std::vector<std::filesystem::path>& BuildList();
    /// Number of scenes in the build list.
    static int SceneCount();
    /// The scene new objects go to.
    static Scene& ActiveScene();
    /// Build index of the active scene (-1 when it is not from the build list).
    static int ActiveSceneIndex() { return ActiveScene().BuildIndex(); }
    /// The scene of objects that survive scene loads.
    static Scene& PersistentScene();

    /// Asks for the scene at `buildIndex` to replace the active one at the end of this frame. An index outside
    /// the build list raises std::out_of_range.
    static void LoadScene(int buildIndex);
    /// Replaces the active scene now (start-up, tests): loads, then tears down the old objects. A scene that
    /// fails to load leaves the active one as it was.
    static bool LoadSceneNow(int buildIndex);
    /// Loads a scene file that is not in the build list, now.
    static bool LoadSceneFileNow(const std::filesystem::path& file);
    /// Whether a load is waiting for the end of the frame.
    static bool HasPendingLoad();

    /// Moves a root object (and its subtree) to the persistent scene so scene loads leave it in place.
    static void SurviveSceneLoads(SceneObject& object);

    /// The first component of type T on an active object of any loaded scene (active scene first).
    template <class T>
    static T* FindFirstObjectOfType(bool includeInactive = false) {
        if (T* found = ActiveScene().FindFirstObjectOfType<T>(includeInactive)) return found;
        return PersistentScene().FindFirstObjectOfType<T>(includeInactive);
    }

    /// Installs the function that reads scene files (the data module's loader); it stays across engine resets.
    static void SetLoader(Loader loader);

    /// Destroys every scene and object, running their teardown hooks, and forgets a pending load (engine reset).
    static void Reset();

private:
    friend void detail::ProcessPendingSceneLoad();
    static void ProcessPendingLoad();
    static bool Replace(std::unique_ptr<Scene> scene, const std::filesystem::path& file);
};

} // namespace eng
