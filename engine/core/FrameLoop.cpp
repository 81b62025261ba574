#include "core/FrameLoop.h"

#include <algorithm>
#include <chrono>

#include "core/Application.h"
#include "core/Assert.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "core/detail/CoreInternal.h"

namespace eng {

using detail::FrameLists;
using detail::LifecycleControl;

namespace {

enum List { FixedList = 0, UpdateList = 1, LateList = 2, ListCount = 3 };
constexpr uint32_t ListHook[ListCount] = {Hook::FixedUpdate, Hook::Update, Hook::LateUpdate};

// Each list entry carries a copy of whether its behaviour is running, so a pass over behaviours that are not
// running never touches them, and one that is running touches only what the call itself needs.
struct ListEntry {
    Behaviour* behaviour;
    bool runnable;
};

// What an engine reset clears.
struct FrameState {
    std::vector<ListEntry> lists[ListCount];
    bool needsCompact[ListCount] = {false, false, false};
    double accumulator = 0.0;
};

// What modules install once and keeps across resets.
struct Handlers {
    struct PhaseEntry {
        int id;
        FramePhase phase;
        FrameLoop::PhaseHandler handler;
    };
    std::vector<PhaseEntry> phases;
    std::vector<std::function<void()>> resetHandlers;
    int nextPhaseId = 1;
};

FrameState& State() {
    static FrameState state;
    return state;
}

Handlers& Installed() {
    static Handlers handlers;
    return handlers;
}

// A hook that destroyed its own behaviour before throwing has had its entry cleared; it must not be touched.
void Report(const std::vector<ListEntry>& list, size_t i, Behaviour* b, const char* hook, const char* what) {
    if (list[i].behaviour == b)
        Lifecycle::ReportException(*b, hook, what);
    else
        Lifecycle::ReportException(Ref<Component>(), hook, what);
}

// Calls one hook on every runnable behaviour of a list. Only the entries present when the pass begins are
// visited; entries of destroyed behaviours are null until the end of the frame.
FrameLoop::Timer*& ActiveTimer() {
    static FrameLoop::Timer* timer = nullptr;
    return timer;
}

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class Call>
void RunHookList(std::vector<ListEntry>& list, const char* hook, Call call) {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (!list[i].runnable) continue;
        Behaviour* b = list[i].behaviour;
        try {
            if (FrameLoop::Timer* timer = ActiveTimer()) {
                const double started = Seconds();
                call(b);
                // The behaviour may have destroyed itself; its entry then is empty and there is nothing to name.
                if (list[i].behaviour) timer->HookTook(*b, Seconds() - started);
                continue;
            }
            call(b);
        } catch (const std::exception& e) {
            Report(list, i, b, hook, e.what());
        } catch (...) {
            Report(list, i, b, hook, "unknown exception");
        }
    }
}

} // namespace

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
    case FramePhase::PhysicsSimulate:
        return "physics simulation";
    case FramePhase::PhysicsCallbacks:
        return "physics callbacks";
    case FramePhase::Input:
        return "input";
    case FramePhase::Render:
        return "render";
    case FramePhase::EndOfFrame:
        return "end-of-frame";
    }
    return "unknown";
}

void FrameLists::Register(Behaviour& b) {
    auto& s = State();
    for (int l = 0; l < ListCount; ++l) {
        if (!(b._hookMask & ListHook[l]) || b._listIndex[l] >= 0) continue;
        b._listIndex[l] = static_cast<int>(s.lists[l].size());
        s.lists[l].push_back({&b, b._state == LifecycleState::Running});
    }
}

void FrameLists::Unregister(Behaviour& b) {
    auto& s = State();
    for (int l = 0; l < ListCount; ++l) {
        int index = b._listIndex[l];
        if (index < 0) continue;
        auto& entry = s.lists[l][static_cast<size_t>(index)];
        ENG_ASSERT(entry.behaviour == &b, "a behaviour's list index names its own entry");
        entry = {nullptr, false};
        s.needsCompact[l] = true;
        b._listIndex[l] = -1;
    }
}

void FrameLists::SetRunnable(Behaviour& b, bool runnable) {
    auto& s = State();
    for (int l = 0; l < ListCount; ++l) {
        int index = b._listIndex[l];
        if (index < 0) continue;
        auto& entry = s.lists[l][static_cast<size_t>(index)];
        ENG_ASSERT(entry.behaviour == &b, "a behaviour's list index names its own entry");
        entry.runnable = runnable;
    }
}

void FrameLists::Compact() {
    auto& s = State();
    for (int l = 0; l < ListCount; ++l) {
        if (!s.needsCompact[l]) continue;
        auto& list = s.lists[l];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].behaviour) continue;
            list[i].behaviour->_listIndex[l] = static_cast<int>(out);
            list[out++] = list[i];
        }
        list.resize(out);
        s.needsCompact[l] = false;
    }
}

void FrameLoop::SetTimer(Timer* timer) {
    ActiveTimer() = timer;
}

void FrameLoop::RunPhase(FramePhase phase, float step) {
    Timer* timer = ActiveTimer();
    const double started = timer ? Seconds() : 0.0;
    RunPhaseHandlers(phase, step);
    if (timer) timer->PhaseTook(phase, Seconds() - started);
}

void FrameLoop::RunPhaseHandlers(FramePhase phase, float step) {
    auto& phases = Installed().phases;
    // A handler may add or remove handlers, itself included: the pass runs the ones present when it begins, each
    // from a copy, since the list may move or drop the original while it runs.
    std::vector<int> ids;
    for (const auto& p : phases)
        if (p.phase == phase) ids.push_back(p.id);
    for (int id : ids) {
        auto it = std::find_if(phases.begin(), phases.end(), [id](const auto& p) { return p.id == id; });
        if (it == phases.end()) continue;
        PhaseHandler handler = it->handler;
        try {
            handler(step);
        } catch (const std::exception& e) {
            Log::Error(Format("Exception in the {0} phase of the frame: {1}", FramePhaseName(phase), e.what()));
        } catch (...) {
            Log::Error(Format("Exception in the {0} phase of the frame: unknown exception", FramePhaseName(phase)));
        }
    }
}

void FrameLoop::RunFrame(float unscaledDeltaTime) {
    auto& s = State();
    auto& t = Time::_state;
    if (!(unscaledDeltaTime >= 0.0f)) unscaledDeltaTime = 0.0f;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.deltaTime = std::min(unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDeltaTime;

    // Everything enabled since the last frame starts before this frame's physics steps.
    LifecycleControl::RunStarts();

    // Physics steps: the accumulated scaled time is spent in whole fixed steps; the tolerance keeps frame times
    // that are exact multiples of the step (0.02 against 0.02) from losing a step to rounding.
    s.accumulator += t.deltaTime;
    const double step = t.fixedDeltaTime;
    while (s.accumulator + 1e-7 >= step) {
        s.accumulator -= step;
        t.inFixedStep = true;
        RunHookList(s.lists[FixedList], "OnFixedUpdate", [](Behaviour* b) { b->OnFixedUpdate(); });
        RunPhase(FramePhase::PhysicsSimulate, t.fixedDeltaTime);
        RunPhase(FramePhase::PhysicsCallbacks, t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    if (s.accumulator < 0.0) s.accumulator = 0.0;

    RunPhase(FramePhase::Input, t.deltaTime);
    // Behaviours that the physics steps or input enabled start before their first OnUpdate.
    LifecycleControl::RunStarts();
    RunHookList(s.lists[UpdateList], "OnUpdate", [](Behaviour* b) { b->OnUpdate(); });
    Routines::ResumeDue();
    RunHookList(s.lists[LateList], "OnLateUpdate", [](Behaviour* b) { b->OnLateUpdate(); });
    RunPhase(FramePhase::Render, t.deltaTime);
    RunPhase(FramePhase::EndOfFrame, t.deltaTime);
    LifecycleControl::ProcessDestroyQueue();
    detail::ProcessPendingSceneLoad();
    FrameLists::Compact();
}

void FrameLoop::RunFrames(int frames, float frameTime) {
    for (int i = 0; i < frames && !Application::QuitRequested(); ++i)
        RunFrame(frameTime);
}

int FrameLoop::AddPhaseHandler(FramePhase phase, PhaseHandler handler) {
    auto& h = Installed();
    int id = h.nextPhaseId++;
    h.phases.push_back({id, phase, std::move(handler)});
    return id;
}

void FrameLoop::RemovePhaseHandler(int id) {
    auto& phases = Installed().phases;
    phases.erase(std::remove_if(phases.begin(), phases.end(), [id](const auto& p) { return p.id == id; }),
                 phases.end());
}

size_t FrameLoop::UpdateListSize() {
    return State().lists[UpdateList].size();
}

void FrameLoop::Reset() {
    State() = FrameState{};
    Time::_state = detail::TimeState{};
}

void FrameLoop::AddResetHandler(std::function<void()> handler) {
    Installed().resetHandlers.push_back(std::move(handler));
}

void FrameLoop::RunResetHandlers() {
    // A handler may add another; the copy keeps the pass over the ones present when it begins.
    std::vector<std::function<void()>> handlers = Installed().resetHandlers;
    for (auto& handler : handlers) {
        try {
            handler();
        } catch (const std::exception& e) {
            Log::Error(Format("Exception in an engine reset handler: {0}", e.what()));
        } catch (...) {
            Log::Error("Exception in an engine reset handler: unknown exception");
        }
    }
}

void ResetEngine() {
    SceneManager::Reset();
    LifecycleControl::ProcessDestroyQueue();
    LifecycleControl::Clear();
    Routines::Clear();
    FrameLoop::RunResetHandlers();
    FrameLoop::Reset();
    Application::_state = detail::ApplicationState{};
    Screen::_state = detail::ScreenState{};
}

} // namespace eng
