#pragma once

#include <functional>
#include <vector>

#include "core/Behaviour.h"

namespace eng {

/// The points of a frame where engine modules plug in their own work.
enum class FramePhase {
    PhysicsSimulate,  ///< once per physics step, after the behaviours' physics-step hooks (the step in seconds)
    PhysicsCallbacks, ///< once per physics step, after the simulation: trigger and collision callbacks
    Input,            ///< after the physics steps: touch kit, keys
    Render,           ///< after the after-frame hooks
    EndOfFrame,       ///< before deferred destructions and scene loads
};

/// One thread drives the whole game through this loop. A frame runs, in order: physics steps (accumulated scaled
/// time in fixed steps; in each, every physics-step hook, then the simulation, then its callbacks), input,
/// first-frame hooks, every-frame hooks, frame routines, after-frame hooks, rendering, then the end of the frame:
/// deferred destructions and a pending scene load.
class FrameLoop {
public:
    using PhaseHandler = std::function<void(float step)>;

    /// Runs one frame whose real duration is `unscaledDeltaTime` seconds.
    static void RunFrame(float unscaledDeltaTime);
    /// Runs `frames` frames with a fixed frame time (headless runs, tests, benchmarks); stops early on quit.
    static void RunFrames(int frames, float frameTime);

    /// Adds work at a phase; returns an id for RemovePhaseHandler.
    static int AddPhaseHandler(FramePhase phase, PhaseHandler handler);
    static void RemovePhaseHandler(int id);

    /// Number of behaviours in the every-frame list (for diagnostics and benchmarks).
    static size_t UpdateListSize();

    /// Joins or leaves the per-frame lists (the lifecycle calls these).
    static void Register(Behaviour& behaviour);
    static void Unregister(Behaviour& behaviour);
    static void QueueStart(Behaviour& behaviour);
    /// Marks whether a behaviour's frame hooks run (started, enabled and active).
    static void SetRunnable(Behaviour& behaviour, bool runnable);

    /// Puts the engine back to its start state: scenes, objects, routines, time, handlers of the phases stay.
    static void Reset();
    /// Adds work that ResetEngine runs after every object is gone (modules clear their own global state there).
    static void AddResetHandler(std::function<void()> handler);
    static void RunResetHandlers();

private:
    static void RunStarts();
    static void RunList(int list, void (Behaviour::*hook)(), const char* name);
    static void Compact();
    static void RunPhase(FramePhase phase, float step);
};

/// Puts the whole engine back to its start state (tests): every scene and object is torn down, time restarts.
void ResetEngine();

} // namespace eng
