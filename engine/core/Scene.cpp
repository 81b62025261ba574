#include "core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "core/Lifecycle.h"
#include "core/Log.h"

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
        if (parent->GetSceneObject()._building) ref._building = true;
    } else {
        AddRoot(t);
    }
    t.MarkChanged();
    Lifecycle::Refresh(ref);
    return ref;
}

void Scene::FinishBuilding(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_building = false;
        for (Transform* child : o->GetTransform().Children())
            stack.push_back(&child->GetSceneObject());
    }
    Lifecycle::Refresh(root);
}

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

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    size_t index = object._sceneIndex;
    std::unique_ptr<SceneObject> owned = std::move(_objects[index]);
    // Swap-remove keeps releases cheap; hierarchy order lives in the transforms, not in this list.
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_sceneIndex = index;
    }
    _objects.pop_back();
    return owned;
}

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

// ---- SceneManager ----

namespace {
struct Scenes {
    std::vector<std::filesystem::path> buildList;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
};
Scenes& State() {
    static Scenes scenes;
    return scenes;
}
} // namespace

void SceneManager::SetBuildList(std::vector<std::filesystem::path> scenes) {
    State().buildList = std::move(scenes);
}

const std::vector<std::filesystem::path>& SceneManager::BuildList() {
    return State().buildList;
}

int SceneManager::SceneCount() {
    return static_cast<int>(State().buildList.size());
}

Scene& SceneManager::ActiveScene() {
    auto& s = State();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled");
    return *s.active;
}

Scene& SceneManager::PersistentScene() {
    auto& s = State();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("Persistent");
    return *s.persistent;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount())
        throw std::out_of_range(
            Format("scene build index {0} is outside the build list (0 to {1})", buildIndex, SceneCount() - 1));
    _pending = buildIndex;
}

void SceneManager::ProcessPendingLoad() {
    if (_pending < 0) return;
    int index = _pending;
    _pending = -1;
    LoadSceneNow(index);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error(Format("Scene build index {0} is outside the build list", buildIndex));
        return false;
    }
    const auto& file = State().buildList[static_cast<size_t>(buildIndex)];
    return Replace(std::make_unique<Scene>(file.stem().string(), file, buildIndex), file);
}

bool SceneManager::LoadSceneFileNow(const std::filesystem::path& file) {
    return Replace(std::make_unique<Scene>(file.stem().string(), file, -1), file);
}

bool SceneManager::Replace(std::unique_ptr<Scene> scene, const std::filesystem::path& file) {
    auto& s = State();
    if (!_loader) {
        Log::Error(Format("No scene loader is installed; '{0}' cannot be loaded", file.string()));
        return false;
    }
    // Built aside first: a broken file keeps the scene the player is in.
    if (!_loader(*scene, file)) return false;
    if (s.active) {
        Lifecycle::TearDownScene(*s.active);
        s.active.reset();
    }
    s.active = std::move(scene);
    std::vector<Ref<SceneObject>> roots;
    for (Transform* root : s.active->Roots())
        roots.emplace_back(root->GetSceneObject());
    // A creation hook of one root may destroy another.
    for (auto& root : roots)
        if (root) root->GetScene().FinishBuilding(*root);
    return true;
}

void SceneManager::SurviveSceneLoads(SceneObject& object) {
    Transform& root = object.GetTransform().Root();
    Scene& persistent = PersistentScene();
    if (&root.GetSceneObject().GetScene() == &persistent) return;
    root.GetSceneObject().GetScene().RemoveRoot(root);
    Scene::MoveSubtree(root.GetSceneObject(), persistent);
    persistent.AddRoot(root);
}

void SceneManager::Reset() {
    auto& s = State();
    // A destroy hook of a surviving object may still create objects in the active scene, hence the second visit.
    for (Scene* scene : {s.active.get(), s.persistent.get(), s.active.get()})
        if (scene) Lifecycle::TearDownScene(*scene);
    // After the teardown, which may have asked for a load.
    _pending = -1;
    s.active.reset();
    s.persistent.reset();
}

} // namespace eng
