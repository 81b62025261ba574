#include "core/Lifecycle.h"

#include <algorithm>

#include "core/Assert.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/detail/CoreInternal.h"

namespace eng {

using detail::FrameLists;
using detail::LifecycleControl;
using detail::RoutineCount;
using State = LifecycleState;

namespace {

// Destroy hooks may destroy or create more objects, which are torn down in the same go; a chain that never ends
// (each destroy hook making the next object) is cut off after this many rounds, and the rest go without hooks.
constexpr int TeardownRounds = 8;

struct PendingDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
};

// Everything an engine reset clears.
struct LifecycleData {
    std::vector<PendingDestroy> destroyQueue;
    // Behaviours waiting for OnStart; one may be listed twice when it is switched off and on again before its
    // start, and is started once.
    std::vector<Ref<Behaviour>> startQueue;
};

LifecycleData& Data() {
    static LifecycleData data;
    return data;
}

bool IsAnnounced(const Behaviour& b) {
    return b.GetLifecycleState() == State::Enabling || b.GetLifecycleState() == State::Running;
}

// Runs one hook, guarded; returns whether the behaviour is still there (a hook may destroy it at once).
bool RunHook(Behaviour& b, const char* name, void (Behaviour::*hook)()) {
    Ref<Behaviour> alive(b);
    Lifecycle::Guarded(b, name, [&b, hook] { (b.*hook)(); });
    return static_cast<bool>(alive);
}

// Calls `visit` on each component of type T of an object in order, by handle: a hook called on one may destroy a
// sibling or the object itself at once, and components added meanwhile have had their hooks already. Stops when
// the object is gone or `visit` returns false.
template <class T, class F>
void ForEachComponent(SceneObject& object, F&& visit) {
    Ref<SceneObject> alive(object);
    std::vector<Ref<T>> components;
    for (const auto& c : object.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) components.emplace_back(t);
    for (auto& c : components) {
        if (!alive) return;
        if (c && !visit(*c)) return;
    }
}

// Visits `root` and its subtree depth first, parents before children, without recursion: trees built by code may
// be far deeper than the stack. `visit` returns whether to go on into the object's children. Hooks run by
// `visit` may destroy or move objects, so a child is visited only while it is still under the parent it was found
// under; one moved out of the subtree stays as it is.
template <class F>
void WalkSubtree(SceneObject& root, F&& visit) {
    struct Step {
        Ref<Transform> node;
        Ref<Transform> parent;
    };
    std::vector<Step> stack;
    stack.push_back({Ref<Transform>(root.GetTransform()), {}});
    bool isRoot = true;
    while (!stack.empty()) {
        Step step = std::move(stack.back());
        stack.pop_back();
        Transform* t = step.node.Get();
        if (!t) continue;
        if (!isRoot && (!step.parent || t->Parent() != step.parent.Get())) continue;
        isRoot = false;
        if (!visit(t->GetSceneObject()) || !step.node) continue;
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({Ref<Transform>(*it), step.node});
    }
}

// The subtree in pre-order (parents before children), for work that runs no hooks.
std::vector<SceneObject*> SubtreeOf(SceneObject& root) {
    std::vector<SceneObject*> order{&root};
    for (size_t i = 0; i < order.size(); ++i)
        for (Transform* child : order[i]->GetTransform().Children())
            order.push_back(&child->GetSceneObject());
    return order;
}

void ReportRunaway(const std::string& what, const std::string& firstPath) {
    Log::Error(Format("{0}; after {1} rounds the rest go without their destroy hooks, from '{2}' on", what,
                      TeardownRounds, firstPath));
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

size_t Lifecycle::PendingDestroyCount() {
    return Data().destroyQueue.size();
}

void LifecycleControl::SetState(Behaviour& b, State state) {
    bool wasRunning = b._state == State::Running;
    b._state = state;
    if (wasRunning != (state == State::Running)) FrameLists::SetRunnable(b, state == State::Running);
}

void LifecycleControl::Refresh(SceneObject& root) {
    WalkSubtree(root, [](SceneObject& o) {
        Transform* parent = o.GetTransform().Parent();
        bool parentActive = parent ? parent->GetSceneObject()._activeInHierarchy : true;
        bool want = parentActive && o._activeSelf && !o._building;
        // A subtree whose top already agrees agrees throughout.
        if (want == o._activeInHierarchy) return false;
        o._activeInHierarchy = want;
        if (want)
            Activate(o);
        else
            Deactivate(o);
        return true;
    });
}

void LifecycleControl::Activate(SceneObject& object) {
    // Each component gets its creation hook, then its enable hook, before the next one.
    ForEachComponent<Behaviour>(object, [&object](Behaviour& b) {
        // An enable hook that switched the object off again has already taken every behaviour back.
        if (!object._activeInHierarchy) return false;
        ComponentJoined(object, b);
        return true;
    });
}

void LifecycleControl::Deactivate(SceneObject& object) {
    ForEachComponent<Behaviour>(object, [&object](Behaviour& b) {
        // A disable hook that switched the object back on has already brought every behaviour back.
        if (object._activeInHierarchy) return false;
        // Routines stop before the disable hook, which cannot start new ones on an inactive object.
        if (RoutineCount::Of(b) > 0) Routines::StopAll(b);
        if (IsAnnounced(b)) Announce(b, false);
        return true;
    });
}

bool LifecycleControl::Create(Behaviour& b) {
    ENG_ASSERT(b._state == State::New, "a behaviour is created once");
    SetState(b, State::Created);
    FrameLists::Register(b);
    return RunHook(b, "OnCreate", &Behaviour::OnCreate);
}

void LifecycleControl::ComponentJoined(SceneObject& object, Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    // The object lives as long as its behaviour does.
    if (b->_state == State::New && !Create(*b)) return;
    bool waiting = b->_state == State::Created || b->_state == State::Suspended;
    if (waiting && b->_enabled && object._activeInHierarchy) Announce(*b, true);
}

bool LifecycleControl::Announce(Behaviour& b, bool enabled) {
    if (enabled) {
        ENG_ASSERT(b._state == State::Created || b._state == State::Suspended, "enabling a behaviour that is not idle");
        if (b._state == State::Created) {
            SetState(b, State::Enabling);
            Data().startQueue.emplace_back(&b);
        } else {
            SetState(b, State::Running);
        }
        return RunHook(b, "OnEnable", &Behaviour::OnEnable);
    }
    ENG_ASSERT(IsAnnounced(b), "disabling a behaviour that is not enabled");
    SetState(b, b._state == State::Running ? State::Suspended : State::Created);
    return RunHook(b, "OnDisable", &Behaviour::OnDisable);
}

void LifecycleControl::SetEnabled(Behaviour& b, bool enabled) {
    if (b._enabled == enabled) return;
    b._enabled = enabled;
    if (!b.IsCreated() || !b.GetSceneObject().ActiveInHierarchy()) return;
    if (enabled != IsAnnounced(b)) Announce(b, enabled);
}

void LifecycleControl::RunStarts() {
    auto& queue = Data().startQueue;
    // Behaviours enabled by a first-frame hook start in this same pass.
    for (size_t i = 0; i < queue.size(); ++i) {
        Behaviour* b = queue[i].Get();
        if (!b || b->_state != State::Enabling) continue;
        SetState(*b, State::Running);
        if (b->_hookMask & Hook::Start) RunHook(*b, "OnStart", &Behaviour::OnStart);
    }
    queue.clear();
}

void LifecycleControl::Destroy(SceneObject& object) {
    auto& queue = Data().destroyQueue;
    // The pending flag alone does not tell: a child taken out of a destroyed parent keeps it but is not going.
    if (object.IsDestroyPending()) {
        for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
            const SceneObject* o = &t->GetSceneObject();
            if (!o->IsDestroyPending()) break;
            for (const auto& entry : queue)
                if (entry.object.Is(o)) return;
        }
    }
    for (SceneObject* o : SubtreeOf(object))
        o->_destroyPending = true;
    queue.push_back({Ref<SceneObject>(object), {}});
}

void LifecycleControl::Destroy(Component& component) {
    if (component.IsDestroyPending()) return;
    component._destroyPending = true;
    Data().destroyQueue.push_back({{}, Ref<Component>(component)});
}

void LifecycleControl::RunTeardownHooks(Behaviour& b) {
    // No routine starts from its last hooks: a behaviour being torn down counts as going.
    b._destroyPending = true;
    if (RoutineCount::Of(b) > 0) Routines::StopAll(b);
    if (IsAnnounced(b) && !Announce(b, false)) return;
    if (b.IsCreated()) {
        SetState(b, State::Destroyed);
        if (!RunHook(b, "OnDestroy", &Behaviour::OnDestroy)) return;
    }
    FrameLists::Unregister(b);
}

void LifecycleControl::RunTeardownHooks(SceneObject& root) {
    WalkSubtree(root, [](SceneObject& o) {
        o._destroyPending = true;
        ForEachComponent<Behaviour>(o, [](Behaviour& b) {
            RunTeardownHooks(b);
            return true;
        });
        return true;
    });
}

void LifecycleControl::Free(SceneObject& root) {
    // No hooks run here. Children go before their parents, so no transform outlives the list it is in; a teardown
    // hook may have added a component or child after the hooks passed it by, and nothing freed here may stay in the
    // frame lists or keep routines.
    std::vector<SceneObject*> order = SubtreeOf(root);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject& o = **it;
        for (const auto& c : o.Components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            FrameLists::Unregister(*b);
            if (RoutineCount::Of(*b) > 0) Routines::StopAll(*b);
        }
        Transform& t = o.GetTransform();
        t._children.clear(); // freed already
        if (&o == &root)
            t.DetachFromParent();
        else
            t._parent = nullptr;
        o.GetScene().Release(o).reset();
    }
}

void LifecycleControl::TearDownNow(SceneObject& object) {
    Ref<SceneObject> alive(object);
    RunTeardownHooks(object);
    if (alive) Free(object);
}

void LifecycleControl::TearDownScene(Scene& scene) {
    // Teardown hooks may create objects in this scene (an effect spawned from a destroy hook) or move roots out of
    // it, so it is emptied in rounds, under the same limit as the end-of-frame destructions.
    for (int round = 0; !scene.Roots().empty(); ++round) {
        std::vector<Ref<Transform>> roots(scene.Roots().begin(), scene.Roots().end());
        bool hooks = round < TeardownRounds;
        if (!hooks)
            ReportRunaway(Format("Destroy hooks kept creating objects while scene '{0}' was unloaded", scene.Name()),
                          roots.front()->GetSceneObject().Path());
        for (auto& root : roots) {
            if (!root || root->Parent() || &root->GetSceneObject().GetScene() != &scene) continue;
            if (hooks)
                TearDownNow(root->GetSceneObject());
            else
                Free(root->GetSceneObject());
        }
    }
}

void LifecycleControl::Remove(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        FrameLists::Unregister(*b);
        if (RoutineCount::Of(*b) > 0) Routines::StopAll(*b);
    }
    auto& list = component.GetSceneObject()._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    ENG_ASSERT(it != list.end(), "a component is in its object's list");
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
}

void LifecycleControl::DestroyImmediate(Component& component) {
    Ref<Component> alive(component);
    if (auto* b = dynamic_cast<Behaviour*>(&component)) RunTeardownHooks(*b);
    if (alive) Remove(component);
}

void LifecycleControl::ProcessDestroyQueue() {
    auto& queue = Data().destroyQueue;
    // Teardown hooks may destroy more, which goes in the same frame, up to the limit.
    for (int round = 0; !queue.empty(); ++round) {
        std::vector<PendingDestroy> batch;
        batch.swap(queue);
        bool hooks = round < TeardownRounds;
        if (!hooks) {
            auto first = std::find_if(batch.begin(), batch.end(),
                                      [](const PendingDestroy& e) { return e.object || e.component; });
            if (first != batch.end())
                ReportRunaway("Destroy hooks kept destroying more objects in one frame",
                              first->object ? first->object->Path() : first->component->GetSceneObject().Path());
        }
        for (auto& entry : batch) {
            if (entry.object) {
                if (hooks)
                    TearDownNow(*entry.object);
                else
                    Free(*entry.object);
            } else if (entry.component) {
                if (hooks)
                    DestroyImmediate(*entry.component);
                else
                    Remove(*entry.component);
            }
        }
    }
}

void LifecycleControl::Clear() {
    Data() = LifecycleData{};
}

void Destroy(SceneObject& object) {
    LifecycleControl::Destroy(object);
}
void Destroy(Component& component) {
    LifecycleControl::Destroy(component);
}
void DestroyImmediate(SceneObject& object) {
    LifecycleControl::TearDownNow(object);
}
void DestroyImmediate(Component& component) {
    LifecycleControl::DestroyImmediate(component);
}

} // namespace eng
