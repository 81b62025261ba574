#pragma once

#include "core/Behaviour.h"
#include "core/SceneObject.h"

namespace eng {

class Scene;

/// Destroys an object and its children at the end of the frame; until then it still counts as present.
void Destroy(SceneObject& object);
/// Destroys one component at the end of the frame. A transform cannot be destroyed on its own.
void Destroy(Component& component);
/// Destroys a component now, running its disable and destroy hooks during the call.
void DestroyImmediate(Component& component);
/// Destroys an object and its children now.
void DestroyImmediate(SceneObject& object);

/// The engine's rules for running lifecycle hooks; used by scene objects, scenes and the frame loop.
class Lifecycle {
public:
    /// Brings an object's active-in-hierarchy state in line with its flags and its parent's, running hooks.
    static void Refresh(SceneObject& object);
    /// Runs the creation and enable hooks of one component that has just joined an active object.
    static void ComponentJoined(SceneObject& object, Component& component);
    /// Runs a behaviour's enable or disable transition.
    static void SetEnabled(Behaviour& behaviour, bool enabled);
    /// Carries out every deferred destruction (and those that their hooks ask for).
    static void ProcessDestroyQueue();
    /// Number of destructions waiting for the end of the frame.
    static size_t PendingDestroyCount();
    /// Calls a hook, logging an exception with the object, component and hook instead of letting it escape.
    template <class F>
    static void Guarded(Behaviour& behaviour, const char* hook, F&& call) {
        // The hook may destroy its own behaviour before it throws.
        Ref<Component> alive(behaviour);
        try {
            call();
        } catch (const std::exception& e) {
            ReportException(alive, hook, e.what());
        } catch (...) {
            ReportException(alive, hook, "unknown exception");
        }
    }
    static void ReportException(Component& component, const char* hook, const char* what);
    /// The same, for a component that may have been destroyed meanwhile (then the message cannot name it).
    static void ReportException(const Ref<Component>& component, const char* hook, const char* what);
    /// Tears down an object subtree now: disable and destroy hooks, routines stopped, then freed.
    static void TearDownNow(SceneObject& object);
    /// Drops pending destructions (engine reset).
    static void Clear();
    static void Destroy(SceneObject& object);
    static void Destroy(Component& component);
    static void DestroyImmediate(Component& component);
    /// Tears down every object of a scene that is going away, including objects its teardown hooks create.
    static void TearDownScene(Scene& scene);

private:
    static void Activate(SceneObject& object);
    static void Deactivate(SceneObject& object);
    static void Announce(Behaviour& behaviour, bool enabled);
    static void RunTeardownHooks(SceneObject& object);
    static void RunTeardownHooks(Behaviour& behaviour);
    static void Free(SceneObject& object);
};

} // namespace eng
