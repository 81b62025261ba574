#include "core/SceneManager.h"

#include <stdexcept>
#include <utility>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/detail/CoreInternal.h"

namespace eng {
namespace {

// What an engine reset puts back: the loaded scenes and a pending load. The build list and the loader are set up
// once at start-up and stay.
struct Scenes {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    int pending = -1;
};

struct Setup {
    std::vector<std::filesystem::path> buildList;
    SceneManager::Loader loader;
};

Scenes& State() {
    static Scenes scenes;
    return scenes;
}

Setup& Installed() {
    static Setup setup;
    return setup;
}

} // namespace

void detail::ProcessPendingSceneLoad() {
    SceneManager::ProcessPendingLoad();
}

void SceneManager::SetLoader(Loader loader) {
    Installed().loader = std::move(loader);
}

bool SceneManager::HasPendingLoad() {
    return State().pending >= 0;
}

void SceneManager::SetBuildList(std::vector<std::filesystem::path> scenes) {
    Installed().buildList = std::move(scenes);
}

const std::vector<std::filesystem::path>& SceneManager::BuildList() {
    return Installed().buildList;
}

int SceneManager::SceneCount() {
    return static_cast<int>(Installed().buildList.size());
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
    State().pending = buildIndex;
}

void SceneManager::ProcessPendingLoad() {
    auto& s = State();
    if (s.pending < 0) return;
    int index = std::exchange(s.pending, -1);
    LoadSceneNow(index);
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error(Format("Scene build index {0} is outside the build list", buildIndex));
        return false;
    }
    const auto& file = Installed().buildList[static_cast<size_t>(buildIndex)];
    return Replace(std::make_unique<Scene>(file.stem().string(), file, buildIndex), file);
}

bool SceneManager::LoadSceneFileNow(const std::filesystem::path& file) {
    return Replace(std::make_unique<Scene>(file.stem().string(), file, -1), file);
}

bool SceneManager::Replace(std::unique_ptr<Scene> scene, const std::filesystem::path& file) {
    auto& s = State();
    const Loader& loader = Installed().loader;
    if (!loader) {
        Log::Error(Format("No scene loader is installed; '{0}' cannot be loaded", file.string()));
        return false;
    }
    // Built aside first: a broken file keeps the scene the player is in. Its hooks wait until the old scene is
    // gone, so a single-instance behaviour of the new scene does not meet the old copy.
    if (!loader(*scene, file)) return false;
    if (s.active) {
        detail::LifecycleControl::TearDownScene(*s.active);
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
        if (scene) detail::LifecycleControl::TearDownScene(*scene);
    // After the teardown, which may have asked for a load.
    s = Scenes{};
}

} // namespace eng
