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

/// The phase's name as messages give it ("render").
const char* FramePhaseName(FramePhase phase);

/// One thread drives the whole game through this loop. A frame runs, in order: first-frame hooks (OnStart of every
/// behaviour enabled since the last frame), physics steps (accumulated scaled time in fixed steps; in each, every
/// physics-step hook, then the simulation, then its callbacks), input, first-frame hooks again (for behaviours that
/// the physics steps or input enabled), every-frame hooks, frame routines, after-frame hooks, rendering, then the
/// end of the frame: deferred destructions and a pending scene load.
class FrameLoop {
public:
    using PhaseHandler = std::function<void(float step)>;

    /// Told how long each hook call and each phase took (benchmarks measure a frame's parts with it in one run).
    class Timer {
    public:
        virtual ~Timer() = default;
        /// One hook call of `behaviour` took `seconds`.
        virtual void HookTook(const Behaviour& behaviour, double seconds) = 0;
        /// The handlers of `phase` took `seconds` together.
        virtual void PhaseTook(FramePhase phase, double seconds) = 0;
    };
    /// Sets the timer (null: none, the default; the loop then reads no clock).
    static void SetTimer(Timer* timer);

    /// Runs one frame whose real duration is `unscaledDeltaTime` seconds.
    static void RunFrame(float unscaledDeltaTime);
    /// Runs `frames` frames with a fixed frame time (headless runs, tests, benchmarks); stops early on quit.
    static void RunFrames(int frames, float frameTime);

    /// Adds work at a phase; returns an id for RemovePhaseHandler.
    static int AddPhaseHandler(FramePhase phase, PhaseHandler handler);
    static void RemovePhaseHandler(int id);

    /// Number of behaviours in the every-frame list (for diagnostics and benchmarks).
    static size_t UpdateListSize();

    /// Adds work that ResetEngine runs after every object is gone (modules clear their own global state there).
    /// An exception out of it is logged and the reset goes on.
    static void AddResetHandler(std::function<void()> handler);

private:
    friend void ResetEngine();
    static void Reset();
    static void RunResetHandlers();
    static void RunPhase(FramePhase phase, float step);
    static void RunPhaseHandlers(FramePhase phase, float step);
};

/// Puts the whole engine back to its start state (tests): every scene and object is torn down, routines and
/// pending work are dropped, time, the screen size and the application's requests restart; phase handlers, reset
/// handlers, the scene loader and the build list stay.
void ResetEngine();

} // namespace eng
