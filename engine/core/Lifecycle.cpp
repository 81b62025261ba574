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
    for (auto& child : children)
        if (child && child->Parent() == &object.GetTransform()) Refresh(child->GetSceneObject());
}

void Lifecycle::Activate(SceneObject& object) {
    // Each component gets its creation hook, then its enable hook, before the next component is visited.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        if (!object._activeInHierarchy) return;
        ComponentJoined(object, *object.Components()[i]);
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
    for (Ref<Behaviour>& b : BehavioursOf(object)) {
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
    if (object.IsDestroyPending()) return;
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
    object._destroyPending = true;
    for (Ref<Behaviour>& b : BehavioursOf(object))
        if (b) RunTeardownHooks(*b);
    std::vector<Ref<Transform>> children;
    for (Transform* child : object.GetTransform().Children())
        children.emplace_back(child);
    for (auto& child : children)
        if (child) RunTeardownHooks(child->GetSceneObject());
}

void Lifecycle::Free(SceneObject& object) {
    // Children first, so each transform leaves its parent's list before it goes.
    std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children)
        Free(child->GetSceneObject());
    object.GetTransform().DetachFromParent();
    std::unique_ptr<SceneObject> owned = object.GetScene().Release(object);
    owned.reset();
}

void Lifecycle::TearDownNow(SceneObject& object) {
    Ref<SceneObject> alive(object);
    RunTeardownHooks(object);
    if (alive) Free(object);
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
