/*
 * Places a prefab by running its document through a SceneBuilder in two steps, building and then
 * finishing, and turns load and JSON errors into a logged message and a null result.
 */
#include "data/Prefab.h"

#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/SceneBuilder.h"

namespace eng {
namespace {
Scene& TargetScene(Transform* parent) {
    return parent ? parent->GetSceneObject().GetScene() : SceneManager::ActiveScene();
}

SceneObject* Place(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    try {
        SceneBuilder builder(TargetScene(parent), prefab.FileName());
        auto roots = builder.Build(prefab.Document(), parent);
        if (roots.empty()) return nullptr;
        // The pose is set before the hooks run, so creation hooks already see the object where it belongs.
        if (position && rotation) roots.front()->GetTransform().SetPositionAndRotation(*position, *rotation);
        // Hooks run inside Finish and may destroy the root, so a Ref taken beforehand is tested
        // afterwards.
        Ref<SceneObject> first(*roots.front());
        SceneBuilder::Finish(roots);
        return first ? first.Get() : nullptr;
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    } catch (const Json::exception& e) {
        // Unlike a LoadError, a JSON exception does not name the file, so the name is put in
        // front.
        Log::Error(prefab.FileName() + ": " + e.what());
        return nullptr;
    }
}
} // namespace

SceneObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Place(prefab, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Place(prefab, parent, &position, &rotation);
}

} // namespace eng
