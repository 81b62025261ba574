#include "core/Lifecycle.h"

#include <algorithm>

#include "core/FrameLoop.h"
#include "core/Log.h"
#include "core/Scene.h"

namespace eng {
namespace {

struct PendingDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
};

std::vector<PendingDestroy>& Queue() {
    static std::vector<PendingDestroy> queue;
    return queue;
}

// Handles, not pointers: a hook called on one behaviour may destroy a sibling at once.
std::vector<Ref<Behaviour>> BehavioursOf(SceneObject& object) {
    std::vector<Ref<Behaviour>> result;
    for (const auto& c : object.Components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) result.emplace_back(b);
    return result;
}

template <class F>
void ForSubtree(SceneObject& root, F&& visit) {
    visit(root);
    std::vector<Transform*> children = root.GetTransform().Children();
    for (Transform* child : children)
        ForSubtree(child->GetSceneObject(), visit);
}

} // namespace

void Lifecycle::ReportException(const Ref<Component>& component, const char* hook, const char* what) {
    if (component)
        ReportException(*component, hook, what);
    else
        Log::Error(Format("Exception in {0} of a behaviour that it destroyed: {1}", hook, what));
}

void Lifecycle::ReportException(Component& component, const char* hook, const char* what) {
    Log::Error(Format("Exception in {0} of '{1}' ({2}): {3}", hook, component.GetSceneObject().Path(),
                      component.TypeName(), what));
}

void Lifecycle::Refresh(SceneObject& object) {
    Transform* parent = object.GetTransform().Parent();
    bool parentActive = parent ? parent->GetSceneObject()._activeInHierarchy : true;
    bool want = parentActive && object._activeSelf && !object._building;
    if (want == object._activeInHierarchy) return;
    object._activeInHierarchy = want;
    Ref<SceneObject> alive(object);
    if (want)
        Activate(object);
    else
        Deactivate(object);
    if (!alive) return;
    std::vector<Ref<Transform>> children;
    for (Transform* child : object.GetTransform().Children())
        children.emplace_back(child);
    // A child's hook may destroy this object at once.
    for (auto& child : children)
        if (alive && child && child->Parent() == &object.GetTransform()) Refresh(child->GetSceneObject());
}

void Lifecycle::Activate(SceneObject& object) {
    // Each component gets its creation hook, then its enable hook, before the next component is visited. A hook
    // may destroy the object or any component at once, so the visit goes by handles; components added by a hook
    // have had their hooks already.
    Ref<SceneObject> alive(object);
    std::vector<Ref<Component>> components;
    for (const auto& c : object.Components())
        components.emplace_back(c.get());
    for (auto& c : components) {
        if (!alive || !object._activeInHierarchy) return;
        if (c) ComponentJoined(object, *c);
    }
}

void Lifecycle::ComponentJoined(SceneObject& object, Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    Ref<Behaviour> alive(b);
    if (!b->_created) {
        b->_created = true;
        FrameLoop::Register(*b);
        Guarded(*b, "OnCreate", [b] { b->OnCreate(); });
    }
    if (alive && object._activeInHierarchy && b->_enabled && !b->_enableAnnounced) Announce(*b, true);
}

void Lifecycle::Deactivate(SceneObject& object) {
    Ref<SceneObject> alive(object);
    for (Ref<Behaviour>& b : BehavioursOf(object)) {
        // A disable hook that switched the object back on has already brought every behaviour back.
        if (!alive || object._activeInHierarchy) return;
        if (b && b->_enableAnnounced) Announce(*b, false);
        if (b && b->_routineCount > 0) Routines::StopAll(*b);
    }
}

void Lifecycle::Announce(Behaviour& b, bool enabled) {
    b._enableAnnounced = enabled;
    if (enabled) {
        FrameLoop::SetRunnable(b, b._started);
        if (!b._started) FrameLoop::QueueStart(b);
        Guarded(b, "OnEnable", [&b] { b.OnEnable(); });
    } else {
        FrameLoop::SetRunnable(b, false);
        Guarded(b, "OnDisable", [&b] { b.OnDisable(); });
    }
}

void Lifecycle::SetEnabled(Behaviour& b, bool enabled) {
    if (b._enabled == enabled) return;
    b._enabled = enabled;
    if (!b._created || !b.GetSceneObject().ActiveInHierarchy()) return;
    if (enabled != b._enableAnnounced) Announce(b, enabled);
}

void Lifecycle::Destroy(SceneObject& object) {
    // The pending flag alone does not tell: a child taken out of a destroyed parent keeps it but is not going.
    if (object.IsDestroyPending()) {
        for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
            const SceneObject* o = &t->GetSceneObject();
            if (!o->IsDestroyPending()) break;
            for (const auto& entry : Queue())
                if (entry.object.Is(o)) return;
        }
    }
    ForSubtree(object, [](SceneObject& o) { o._destroyPending = true; });
    Queue().push_back({Ref<SceneObject>(object), {}});
}

void Lifecycle::Destroy(Component& component) {
    if (component.IsDestroyPending()) return;
    component._destroyPending = true;
    Queue().push_back({{}, Ref<Component>(component)});
}

void Lifecycle::RunTeardownHooks(Behaviour& b) {
    Ref<Behaviour> alive(b);
    if (b._enableAnnounced) Announce(b, false);
    if (!alive) return;
    if (b._routineCount > 0) Routines::StopAll(b);
    if (b._created) {
        b._created = false;
        Guarded(b, "OnDestroy", [&b] { b.OnDestroy(); });
    }
    FrameLoop::Unregister(b);
}

void Lifecycle::RunTeardownHooks(SceneObject& object) {
    Ref<SceneObject> alive(object);
    object._destroyPending = true;
    for (Ref<Behaviour>& b : BehavioursOf(object))
        if (b) RunTeardownHooks(*b);
    if (!alive) return;
    std::vector<Ref<Transform>> children;
    for (Transform* child : object.GetTransform().Children())
        children.emplace_back(child);
    // A child that an earlier hook moved out of this object stays, and keeps running.
    for (auto& child : children)
        if (alive && child && child->Parent() == &object.GetTransform()) RunTeardownHooks(child->GetSceneObject());
}

void Lifecycle::Free(SceneObject& object) {
    // Children first, so each transform leaves its parent's list before it goes.
    std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children)
        Free(child->GetSceneObject());
    // A teardown hook may have added a component or child after the hooks passed it by; whatever it is, nothing
    // freed here may stay in the frame lists or keep routines.
    for (const auto& c : object.Components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        FrameLoop::Unregister(*b);
        if (b->_routineCount > 0) Routines::StopAll(*b);
    }
    object.GetTransform().DetachFromParent();
    std::unique_ptr<SceneObject> owned = object.GetScene().Release(object);
    owned.reset();
}

void Lifecycle::TearDownNow(SceneObject& object) {
    Ref<SceneObject> alive(object);
    RunTeardownHooks(object);
    if (alive) Free(object);
}

void Lifecycle::TearDownScene(Scene& scene) {
    // Teardown hooks may create objects in this scene (an effect spawned from a destroy hook) or move roots out of
    // it, so it is emptied in passes; whatever is still being made after a few passes goes without its hooks.
    constexpr int HookedPasses = 8;
    for (int pass = 0; !scene.Roots().empty(); ++pass) {
        if (pass == HookedPasses)
            Log::Error(Format("Objects kept being created while scene '{0}' was unloaded; the rest go without their "
                              "destroy hooks",
                              scene.Name()));
        std::vector<Ref<Transform>> roots(scene.Roots().begin(), scene.Roots().end());
        for (auto& root : roots) {
            if (!root || root->Parent() || &root->GetSceneObject().GetScene() != &scene) continue;
            if (pass < HookedPasses)
                TearDownNow(root->GetSceneObject());
            else
                Free(root->GetSceneObject());
        }
    }
}

void Lifecycle::DestroyImmediate(Component& component) {
    Ref<Component> alive(component);
    if (auto* b = dynamic_cast<Behaviour*>(&component)) RunTeardownHooks(*b);
    if (!alive) return;
    SceneObject& owner = component.GetSceneObject();
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
}

void Lifecycle::ProcessDestroyQueue() {
    auto& queue = Queue();
    // Teardown hooks may destroy more; keep going until nothing is left.
    while (!queue.empty()) {
        std::vector<PendingDestroy> batch;
        batch.swap(queue);
        for (auto& entry : batch) {
            if (entry.object)
                TearDownNow(*entry.object);
            else if (entry.component)
                DestroyImmediate(*entry.component);
        }
    }
}

size_t Lifecycle::PendingDestroyCount() {
    return Queue().size();
}

void Lifecycle::Clear() {
    Queue().clear();
}

void Destroy(SceneObject& object) {
    Lifecycle::Destroy(object);
}
void Destroy(Component& component) {
    Lifecycle::Destroy(component);
}
void DestroyImmediate(SceneObject& object) {
    Lifecycle::TearDownNow(object);
}
void DestroyImmediate(Component& component) {
    Lifecycle::DestroyImmediate(component);
}

} // namespace eng
