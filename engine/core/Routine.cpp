#include "core/Routine.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Behaviour.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/detail/CoreInternal.h"

namespace eng {

using detail::RoutineCount;

namespace {

struct Entry {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    Ref<Behaviour> ownerRef;
    bool running = false;
    bool stopped = false;
};

struct Scheduler {
    std::unordered_map<uint64_t, std::unique_ptr<Entry>> entries;
    std::vector<uint64_t> order;
    uint64_t nextId = 1;
};

Scheduler& State() {
    static Scheduler scheduler;
    return scheduler;
}

// Time waits are measured against time that accumulates in doubles; the tolerance absorbs the rounding of
// float frame times so a 0.2 s wait over two 0.1 s frames ends on the second frame.
constexpr double TimeTolerance = 1e-6;

bool IsDue(const Routine::promise_type& p) {
    using W = Routine::WaitKind;
    if (Time::FrameCount() <= p.frame) return false;
    switch (p.wait) {
    case W::None:
    case W::Frame:
        return true;
    case W::Scaled:
        return Time::TimeSinceStart() + TimeTolerance >= p.until;
    case W::Real:
        return Time::UnscaledTime() + TimeTolerance >= p.until;
    case W::Until:
        return !p.condition || p.condition();
    case W::Child: {
        auto& entries = State().entries;
        return entries.find(p.child) == entries.end();
    }
    }
    return true;
}

void Finish(uint64_t id) {
    auto& s = State();
    auto it = s.entries.find(id);
    if (it == s.entries.end()) return;
    Entry& e = *it->second;
    if (e.ownerRef) RoutineCount::Adjust(*e.owner, -1);
    e.handle.destroy();
    s.entries.erase(it);
}

// Logs what ended a routine: an exception out of a step or a wait condition.
void ReportFailure(const Entry& e, const char* where, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    if (e.ownerRef)
        Lifecycle::ReportException(*e.owner, where, what.c_str());
    else
        Log::Error(Format("Exception in {0}: {1}", where, what));
}

// Runs one step of a routine; returns false when the routine is over (finished, failed or stopped).
bool Step(uint64_t id, Entry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    auto& promise = e.handle.promise();
    if (promise.error) {
        ReportFailure(e, "a frame routine", std::exchange(promise.error, nullptr));
        Finish(id);
        return false;
    }
    if (e.handle.done() || e.stopped) {
        Finish(id);
        return false;
    }
    return true;
}

// Whether the routine's wait is over. A wait condition is game code: it may throw, stop its own routine or destroy
// its owner, so the entry counts as running meanwhile (a stop then only marks it). Returns false, having ended the
// routine, when it may not go on.
bool CheckDue(uint64_t id, Entry& e, bool& due) {
    e.running = true;
    std::exception_ptr error;
    try {
        due = IsDue(e.handle.promise());
    } catch (...) {
        error = std::current_exception();
    }
    e.running = false;
    if (error) ReportFailure(e, "a frame routine's wait condition", error);
    if (error || e.stopped || !e.ownerRef) {
        Finish(id);
        return false;
    }
    return true;
}

} // namespace

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    frame = Time::FrameCount();
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Scaled;
    frame = Time::FrameCount();
    until = Time::TimeSinceStart() + static_cast<double>(w.seconds);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = WaitKind::Real;
    frame = Time::FrameCount();
    until = Time::UnscaledTime() + static_cast<double>(w.seconds);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    frame = Time::FrameCount();
    condition = std::move(w.condition);
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    // A routine stopped during this step (its owner may be gone too) starts nothing more; it suspends here and
    // the scheduler ends it.
    auto& entries = State().entries;
    auto self = entries.find(id);
    if (self != entries.end() && (self->second->stopped || !self->second->ownerRef)) {
        wait = WaitKind::Frame;
        frame = Time::FrameCount();
        return ChildAwaiter{false};
    }
    RoutineHandle handle = owner ? Routines::Start(*owner, std::move(child)) : RoutineHandle();
    if (!handle.IsRunning()) return ChildAwaiter{true};
    wait = WaitKind::Child;
    frame = Time::FrameCount() - 1;
    this->child = handle.Id();
    return ChildAwaiter{false};
}

bool RoutineHandle::IsRunning() const {
    auto& entries = State().entries;
    auto it = entries.find(_id);
    return it != entries.end() && !it->second->stopped;
}

RoutineHandle Routines::Start(Behaviour& owner, Routine routine) {
    if (!routine) return {};
    if (!owner.GetSceneObject().ActiveInHierarchy() || owner.IsDestroyPending()) {
        Log::Warning(
            Format("Routine not started: '{0}' ({1}) is not active", owner.GetSceneObject().Path(), owner.TypeName()));
        return {};
    }
    auto& s = State();
    uint64_t id = s.nextId++;
    auto entry = std::make_unique<Entry>();
    entry->handle = routine.Release();
    entry->owner = &owner;
    entry->ownerRef = Ref<Behaviour>(owner);
    auto& promise = entry->handle.promise();
    promise.id = id;
    promise.owner = &owner;
    Entry& e = *entry;
    s.entries.emplace(id, std::move(entry));
    s.order.push_back(id);
    RoutineCount::Adjust(owner, 1);
    // The first step runs inside the start call.
    Step(id, e);
    return RoutineHandle(id);
}

void Routines::Stop(RoutineHandle handle) {
    auto& entries = State().entries;
    auto it = entries.find(handle.Id());
    if (it == entries.end()) return;
    Entry& e = *it->second;
    e.stopped = true;
    // A routine that stops itself is freed once its current step returns.
    if (!e.running) Finish(handle.Id());
}

void Routines::StopAll(Behaviour& owner) {
    auto& s = State();
    std::vector<uint64_t> ids;
    for (auto& [id, e] : s.entries)
        if (e->owner == &owner && e->ownerRef) ids.push_back(id);
    for (uint64_t id : ids)
        Stop(RoutineHandle(id));
}

void Routines::ResumeDue() {
    auto& s = State();
    const size_t count = s.order.size();
    for (size_t i = 0; i < count; ++i) {
        uint64_t id = s.order[i];
        auto it = s.entries.find(id);
        if (it == s.entries.end()) continue;
        Entry& e = *it->second;
        if (e.stopped || e.running) continue;
        if (!e.ownerRef) {
            Finish(id);
            continue;
        }
        bool due = false;
        if (!CheckDue(id, e, due) || !due) continue;
        Step(id, e);
    }
    // Forget ids of routines that have ended.
    size_t out = 0;
    for (size_t i = 0; i < s.order.size(); ++i)
        if (s.entries.count(s.order[i])) s.order[out++] = s.order[i];
    s.order.resize(out);
}

size_t Routines::Count() {
    return State().entries.size();
}

void Routines::Clear() {
    auto& s = State();
    for (auto& [id, e] : s.entries) {
        if (e->ownerRef) RoutineCount::Adjust(*e->owner, -1);
        e->handle.destroy();
    }
    // Ids go on counting, so a handle kept from before the reset never names a new routine.
    s = Scheduler{{}, {}, s.nextId};
}

} // namespace eng
