#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneObject.h"

namespace eng {

/// A set of scene objects loaded together. The scene owns its objects; destroying the scene destroys them.
class Scene {
public:
    Scene(std::string name, std::filesystem::path path = {}, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    const std::filesystem::path& Path() const { return _path; }
    /// Position in the build list, or -1 for a scene that is not in it.
    int BuildIndex() const { return _buildIndex; }

    /// Creates an object (a root, or a child of `parent`), active, with no components. With `building`, no hooks
    /// run until FinishBuilding is called on its root (loaders fill in fields first).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr, bool building = false);
    /// Ends the building state of `root` and its subtree and runs the creation and enable hooks of what is active.
    void FinishBuilding(SceneObject& root);

    /// Root transforms in order.
    const std::vector<Transform*>& Roots() const { return _roots; }
    /// Number of objects, roots and children.
    size_t ObjectCount() const { return _objects.size(); }
    /// Calls `visit` on every object in hierarchy order (roots in order, depth first).
    void ForEachObject(const std::function<void(SceneObject&)>& visit) const;
    /// The root object with this name, or null.
    SceneObject* FindRoot(std::string_view name) const;
    /// Finds an object by a slash-separated path from a root ("Player/Model"), or null.
    SceneObject* Find(std::string_view path) const;

    /// The first component of type T on an object that is active in the hierarchy (any object with
    /// `includeInactive`), in hierarchy order.
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        for (Transform* root : _roots) {
            found = root->GetSceneObject().GetComponentInChildren<T>(includeInactive);
            if (found) break;
        }
        return found;
    }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Lifecycle;
    friend class SceneManager;
    void AddRoot(Transform& root, int index = -1);
    void RemoveRoot(Transform& root);
    void Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    static void MoveSubtree(SceneObject& root, Scene& to);

    std::string _name;
    std::filesystem::path _path;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Transform*> _roots;
};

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
    static bool HasPendingLoad() { return _pending >= 0; }
    /// Carries out a pending load (the frame loop calls this at the end of the frame).
    static void ProcessPendingLoad();

    /// Moves a root object (and its subtree) to the persistent scene so scene loads leave it in place.
    static void SurviveSceneLoads(SceneObject& object);

    /// The first component of type T on an active object of any loaded scene (active scene first).
    template <class T>
    static T* FindFirstObjectOfType(bool includeInactive = false) {
        if (T* found = ActiveScene().FindFirstObjectOfType<T>(includeInactive)) return found;
        return PersistentScene().FindFirstObjectOfType<T>(includeInactive);
    }

    /// Installs the function that reads scene files (the data module's loader).
    static void SetLoader(Loader loader) { _loader = std::move(loader); }

    /// Destroys every scene and object without running hooks' game logic beyond teardown (engine reset).
    static void Reset();

private:
    static bool Replace(std::unique_ptr<Scene> scene, const std::filesystem::path& file);
    static inline int _pending = -1;
    static inline Loader _loader;
};

} // namespace eng
