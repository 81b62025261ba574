/*
 * Keeps a scene's objects in a flat owning list, while their order and nesting live in transforms
 * that point at each other, parentless ones in a root list. A new object is adopted into the
 * owning list, then linked under its parent or as a root, and refreshed last, once its links are
 * complete. Each object stores its slot in the owning list, so one can be released without a
 * search and whole subtrees can change scenes.
 */
#include "core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "core/Assert.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/detail/CoreInternal.h"

namespace eng {

Scene::Scene(std::string name, std::filesystem::path path, int buildIndex)
    : _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    // Children before parents, so no transform outlives the list it is in.
    _roots.clear();
    while (!_objects.empty())
        _objects.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent, bool building) {
    // Forwarding to the parent's scene keeps a child in the same scene as its parent.
    if (parent && &parent->GetSceneObject().GetScene() != this) {
        return parent->GetSceneObject().GetScene().CreateObject(std::move(name), parent, building);
    }
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *object;
    ref._building = building;
    Adopt(std::move(object));
    Transform& t = ref.GetTransform();
    if (parent) {
        t._parent = parent;
        parent->_children.push_back(&t);
        // A child made under a building parent has to wait for the same FinishBuilding, even if
        // the caller passed false.
        if (parent->GetSceneObject()._building) ref._building = true;
    } else {
        AddRoot(t);
    }
    t.MarkChanged();
    detail::LifecycleControl::Refresh(ref);
    return ref;
}

// Clears the flag on the whole subtree before the single refresh, so no hook runs while a
// descendant is still marked as building.
void Scene::FinishBuilding(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_building = false;
        for (Transform* child : o->GetTransform().Children())
            stack.push_back(&child->GetSceneObject());
    }
    detail::LifecycleControl::Refresh(root);
}

// Pushing in reverse makes the first sibling pop first: roots A (children A1, A2) and B are
// visited as A, A1, A2, B. Children are read after the visit, so `visit` must not destroy the
// object it gets or one still waiting on the stack.
void Scene::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    std::vector<Transform*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        visit(t->GetSceneObject());
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (Transform* root : _roots)
        if (root->Name() == name) return &root->GetSceneObject();
    return nullptr;
}

SceneObject* Scene::Find(std::string_view path) const {
    // "Player/Model" splits at 6 into root "Player" and rest "Model". Without a slash the whole
    // text is the root name.
    size_t slash = path.find('/');
    SceneObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    Transform* t = root->GetTransform().Find(path.substr(slash + 1));
    return t ? &t->GetSceneObject() : nullptr;
}

void Scene::AddRoot(Transform& root, int index) {
    if (index < 0 || index >= static_cast<int>(_roots.size()))
        _roots.push_back(&root);
    else
        _roots.insert(_roots.begin() + index, &root);
}

void Scene::RemoveRoot(Transform& root) {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), &root), _roots.end());
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->_scene = this;
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
}

// Releasing slot 1 of 4 moves the object from slot 3 into slot 1 and renumbers it. The released
// object keeps its old scene pointer and index until it is adopted again.
std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    size_t index = object._sceneIndex;
    ENG_ASSERT(index < _objects.size() && _objects[index].get() == &object, "an object's scene index names it");
    std::unique_ptr<SceneObject> owned = std::move(_objects[index]);
    // Swap-remove keeps releases cheap; hierarchy order lives in the transforms, not in this list.
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_sceneIndex = index;
    }
    _objects.pop_back();
    return owned;
}

// Changes ownership only: parent links stay, and the caller takes the root out of the old root
// list and links it in the new scene.
void Scene::MoveSubtree(SceneObject& root, Scene& to) {
    Scene& from = root.GetScene();
    if (&from == &to) return;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        to.Adopt(from.Release(*o));
        for (Transform* child : o->GetTransform().Children())
            stack.push_back(&child->GetSceneObject());
    }
}
} // namespace eng
