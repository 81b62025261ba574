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
    friend class detail::LifecycleControl;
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

} // namespace eng
