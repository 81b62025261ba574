#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Component.h"
#include "core/Transform.h"

namespace eng {

class Scene;

/// A named node of a scene: a transform, a layer, active flags and an ordered list of components it owns.
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    /// Creates an object in the active scene (as a root, or under `parent`); it starts active.
    static SceneObject& Create(std::string name, Transform* parent = nullptr);

    Transform& GetTransform() { return *_transform; }
    const Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }

    /// The object's own active flag.
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and all its ancestors: only then do its behaviours run.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Sets the own active flag, running creation, enable and disable hooks down the hierarchy as needed.
    void SetActive(bool active);

    /// Layer 0 to 31, used by physics filters and ray-cast masks.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    /// Adds a component built from `args`; when the object is active its OnCreate and OnEnable run now.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component), HookMaskOf<T>());
        return ref;
    }
    /// Adds a ready-made component (the type registry's factories use this with the type's hook bits).
    Component& Attach(std::unique_ptr<Component> component, uint32_t hookMask);

    /// Components in order.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// The first component of type T (an interface works too), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Every component of type T, in order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
        return result;
    }
    /// The first component of type T on this object or its descendants, depth first; inactive objects are skipped
    /// unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->Children())
            if (auto* t = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every component of type T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    /// The first component of type T on this object or its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = _transform.get(); t; t = t->Parent())
            if (auto* c = t->GetSceneObject().GetComponent<T>()) return c;
        return nullptr;
    }

    /// Slash-separated names from the root to this object, for messages.
    std::string Path() const;

private:
    friend class Scene;
    friend class Transform;
    friend class detail::LifecycleControl;
    SceneObject(Scene& scene, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : _transform->Children())
            child->GetSceneObject().CollectInChildren(out, includeInactive);
    }

    Scene* _scene;
    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _building = false;
    int _layer = 0;
    size_t _sceneIndex = 0;
};

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _owner->GetComponentInParent<T>();
}

} // namespace eng
