#pragma once

// The engine core's own calls between its classes. Engine modules and game code never include this header.

#include "core/Behaviour.h"
#include "core/SceneObject.h"

namespace eng {

class Scene;

namespace detail {

/// The engine's rules for running lifecycle hooks. It alone moves a behaviour from one LifecycleState to the next;
/// scene objects, scenes, transforms and the frame loop call it.
class LifecycleControl {
public:
    /// Brings an object subtree's active-in-hierarchy state in line with its flags and its parents', running hooks.
    static void Refresh(SceneObject& object);
    /// Runs the creation and enable hooks of one component that has just joined an active object.
    static void ComponentJoined(SceneObject& object, Component& component);
    /// Runs a behaviour's enable or disable transition after its enabled flag changed.
    static void SetEnabled(Behaviour& behaviour, bool enabled);
    /// Runs OnStart of every behaviour enabled since the last pass (and of those its hooks enable).
    static void RunStarts();

    /// Marks an object subtree, or a component, for destruction at the end of the frame.
    static void Destroy(SceneObject& object);
    static void Destroy(Component& component);
    /// Tears down a component now: disable and destroy hooks, routines stopped, then freed.
    static void DestroyImmediate(Component& component);
    /// Tears down an object subtree now: disable and destroy hooks, routines stopped, then freed.
    static void TearDownNow(SceneObject& object);
    /// Carries out the deferred destructions, and those their hooks ask for, up to the runaway limit.
    static void ProcessDestroyQueue();
    /// Tears down every object of a scene that is going away, including objects its teardown hooks create.
    static void TearDownScene(Scene& scene);
    /// Forgets pending destructions and starts (engine reset).
    static void Clear();

private:
    static bool Create(Behaviour& behaviour);
    static void Activate(SceneObject& object);
    static void Deactivate(SceneObject& object);
    static bool Announce(Behaviour& behaviour, bool enabled);
    static void SetState(Behaviour& behaviour, LifecycleState state);
    static void RunTeardownHooks(SceneObject& root);
    static void RunTeardownHooks(Behaviour& behaviour);
    static void Free(SceneObject& root);
    static void Remove(Component& component);
};

/// The frame loop's per-hook lists of behaviours. Each entry carries a copy of whether its behaviour is running,
/// so a pass skips idle behaviours without touching them.
class FrameLists {
public:
    /// Joins the lists of the hooks the behaviour's class overrides.
    static void Register(Behaviour& behaviour);
    /// Leaves every list (the entry is cleared now and compacted away at the end of the frame).
    static void Unregister(Behaviour& behaviour);
    /// Whether the behaviour's frame hooks run (its state is Running).
    static void SetRunnable(Behaviour& behaviour, bool runnable);
    /// Drops the cleared entries (end of the frame).
    static void Compact();
};

/// The number of running routines of a behaviour, kept by the scheduler so teardown skips behaviours with none.
class RoutineCount {
public:
    static void Adjust(Behaviour& behaviour, int delta) { behaviour._routineCount += delta; }
    static int Of(const Behaviour& behaviour) { return behaviour._routineCount; }
};

} // namespace detail
} // namespace eng
