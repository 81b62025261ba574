#include "core/FrameLoop.h"

#include <algorithm>

#include "core/Application.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "core/Time.h"

namespace eng {
namespace {

enum List { FixedList = 0, UpdateList = 1, LateList = 2, ListCount = 3 };
constexpr uint32_t ListHook[ListCount] = {Hook::FixedUpdate, Hook::Update, Hook::LateUpdate};

// Each list entry carries a copy of its behaviour's runnable flag, so a pass over behaviours that are not running
// never touches them, and one that is running touches only what the call itself needs.
struct ListEntry {
    Behaviour* behaviour;
    bool runnable;
};

struct LoopState {
    std::vector<ListEntry> lists[ListCount];
    bool needsCompact[ListCount] = {false, false, false};
    std::vector<Ref<Behaviour>> startQueue;
    double accumulator = 0.0;
    struct PhaseEntry {
        int id;
        FramePhase phase;
        FrameLoop::PhaseHandler handler;
    };
    std::vector<PhaseEntry> phases;
    std::vector<std::function<void()>> resetHandlers;
    int nextPhaseId = 1;
};

LoopState& State() {
    static LoopState state;
    return state;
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
template <class Call>
void RunHookList(std::vector<ListEntry>& list, const char* hook, Call call) {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (!list[i].runnable) continue;
        Behaviour* b = list[i].behaviour;
        try {
            call(b);
        } catch (const std::exception& e) {
            Report(list, i, b, hook, e.what());
        } catch (...) {
            Report(list, i, b, hook, "unknown exception");
        }
    }
}

} // namespace

void FrameLoop::Register(Behaviour& b) {
    auto& s = State();
    for (int l = 0; l < ListCount; ++l) {
        if (!(b._hookMask & ListHook[l]) || b._listIndex[l] >= 0) continue;
        b._listIndex[l] = static_cast<int>(s.lists[l].size());
        s.lists[l].push_back({&b, b._runnable});
    }
}

void FrameLoop::Unregister(Behaviour& b) {
    auto& s = State();
    for (int l = 0; l < ListCount; ++l) {
        int index = b._listIndex[l];
        if (index < 0) continue;
        auto& entry = s.lists[l][static_cast<size_t>(index)];
        if (entry.behaviour == &b) {
            entry = {nullptr, false};
            s.needsCompact[l] = true;
        }
        b._listIndex[l] = -1;
    }
    b._runnable = false;
}

void FrameLoop::SetRunnable(Behaviour& b, bool runnable) {
    b._runnable = runnable;
    auto& s = State();
    for (int l = 0; l < ListCount; ++l)
        if (b._listIndex[l] >= 0) s.lists[l][static_cast<size_t>(b._listIndex[l])].runnable = runnable;
}

void FrameLoop::QueueStart(Behaviour& b) {
    if (b._startQueued || b._started) return;
    b._startQueued = true;
    State().startQueue.emplace_back(&b);
}

void FrameLoop::RunStarts() {
    auto& queue = State().startQueue;
    // Behaviours enabled by a first-frame hook start in this same pass.
    for (size_t i = 0; i < queue.size(); ++i) {
        Behaviour* b = queue[i].Get();
        if (!b) continue;
        b->_startQueued = false;
        if (!b->_enableAnnounced || b->_started) continue;
        b->_started = true;
        SetRunnable(*b, true);
        if (b->_hookMask & Hook::Start) Lifecycle::Guarded(*b, "OnStart", [b] { b->OnStart(); });
    }
    queue.clear();
}

void FrameLoop::Compact() {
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

void FrameLoop::RunPhase(FramePhase phase, float step) {
    auto& phases = State().phases;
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
            Log::Error(Format("Exception in engine frame phase {0}: {1}", static_cast<int>(phase), e.what()));
        } catch (...) {
            Log::Error(Format("Exception in engine frame phase {0}: unknown exception", static_cast<int>(phase)));
        }
    }
}

void FrameLoop::RunFrame(float unscaledDeltaTime) {
    auto& s = State();
    if (!(unscaledDeltaTime >= 0.0f)) unscaledDeltaTime = 0.0f;
    Time::_frameCount++;
    Time::_unscaledDeltaTime = unscaledDeltaTime;
    Time::_deltaTime = std::min(unscaledDeltaTime, Time::_maximumDeltaTime) * Time::_timeScale;
    Time::_time += Time::_deltaTime;
    Time::_unscaledTime += unscaledDeltaTime;

    // Physics steps: the accumulated scaled time is spent in whole fixed steps; the tolerance keeps frame times
    // that are exact multiples of the step (0.02 against 0.02) from losing a step to rounding.
    s.accumulator += Time::_deltaTime;
    const double step = Time::_fixedDeltaTime;
    while (s.accumulator + 1e-7 >= step) {
        s.accumulator -= step;
        Time::_inFixedStep = true;
        RunHookList(s.lists[FixedList], "OnFixedUpdate", [](Behaviour* b) { b->OnFixedUpdate(); });
        RunPhase(FramePhase::PhysicsSimulate, Time::_fixedDeltaTime);
        RunPhase(FramePhase::PhysicsCallbacks, Time::_fixedDeltaTime);
        Time::_inFixedStep = false;
    }
    if (s.accumulator < 0.0) s.accumulator = 0.0;

    RunPhase(FramePhase::Input, Time::_deltaTime);
    RunStarts();
    RunHookList(s.lists[UpdateList], "OnUpdate", [](Behaviour* b) { b->OnUpdate(); });
    Routines::ResumeDue();
    RunHookList(s.lists[LateList], "OnLateUpdate", [](Behaviour* b) { b->OnLateUpdate(); });
    RunPhase(FramePhase::Render, Time::_deltaTime);
    RunPhase(FramePhase::EndOfFrame, Time::_deltaTime);
    Lifecycle::ProcessDestroyQueue();
    SceneManager::ProcessPendingLoad();
    Compact();
}

void FrameLoop::RunFrames(int frames, float frameTime) {
    for (int i = 0; i < frames && !Application::QuitRequested(); ++i)
        RunFrame(frameTime);
}

int FrameLoop::AddPhaseHandler(FramePhase phase, PhaseHandler handler) {
    auto& s = State();
    int id = s.nextPhaseId++;
    s.phases.push_back({id, phase, std::move(handler)});
    return id;
}

void FrameLoop::RemovePhaseHandler(int id) {
    auto& phases = State().phases;
    phases.erase(std::remove_if(phases.begin(), phases.end(), [id](const auto& p) { return p.id == id; }),
                 phases.end());
}

size_t FrameLoop::UpdateListSize() {
    return State().lists[UpdateList].size();
}

void FrameLoop::Reset() {
    auto& s = State();
    for (auto& list : s.lists)
        list.clear();
    for (bool& flag : s.needsCompact)
        flag = false;
    s.startQueue.clear();
    s.accumulator = 0.0;
    Time::_deltaTime = 0.0f;
    Time::_unscaledDeltaTime = 0.0f;
    Time::_fixedDeltaTime = 0.02f;
    Time::_timeScale = 1.0f;
    Time::_time = 0.0;
    Time::_unscaledTime = 0.0;
    Time::_frameCount = 0;
    Time::_inFixedStep = false;
}

void FrameLoop::AddResetHandler(std::function<void()> handler) {
    State().resetHandlers.push_back(std::move(handler));
}

void FrameLoop::RunResetHandlers() {
    for (auto& handler : State().resetHandlers)
        handler();
}

void ResetEngine() {
    SceneManager::Reset();
    Lifecycle::ProcessDestroyQueue();
    Lifecycle::Clear();
    Routines::Clear();
    FrameLoop::RunResetHandlers();
    FrameLoop::Reset();
    Application::ResetQuit();
}

} // namespace eng
