/*
 * Implements a scene node that owns its transform and components. Changes of the active flag, and
 * components added to an active object, are passed to LifecycleControl, which shares the private
 * state kept here.
 */
#include "core/SceneObject.h"

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/detail/CoreInternal.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene) {
    _name = std::move(name);
    _transform.reset(new Transform(*this));
}

SceneObject::~SceneObject() {
    // Components go first, in reverse order, while the transform they may point at still exists.
    while (!_components.empty())
        _components.pop_back();
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->GetSceneObject().GetScene() : SceneManager::ActiveScene();
    return scene.CreateObject(std::move(name), parent);
}

void SceneObject::SetActive(bool active) {
    // Setting the same value again causes no refresh.
    if (_activeSelf == active) return;
    _activeSelf = active;
    detail::LifecycleControl::Refresh(*this);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning(Format("Layer {0} of '{1}' is outside 0 to 31; kept at {2}", layer, Path(), _layer));
        return;
    }
    _layer = layer;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, uint32_t hookMask) {
    Component& ref = *component;
    ref._owner = this;
    // Owner and hook mask are set before ComponentJoined, which may run hooks that need them.
    if (auto* behaviour = dynamic_cast<Behaviour*>(&ref)) behaviour->_hookMask = hookMask;
    _components.push_back(std::move(component));
    if (_activeInHierarchy) detail::LifecycleControl::ComponentJoined(*this, ref);
    return ref;
}

// Walks from the object up to its root, putting each ancestor's name in front: "Model" under
// "Player" gives "Player/Model".
std::string SceneObject::Path() const {
    std::string path = _name;
    for (const Transform* t = _transform->Parent(); t; t = t->Parent())
        path = t->Name() + "/" + path;
    return path;
}

} // namespace eng
