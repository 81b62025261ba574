#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// libc++ before 14 (the web tool chain's) has coroutines only under their experimental name.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace eng::coro
#else
#include <experimental/coroutine>
// Clang (from 14) warns at every coroutine that it finds the experimental names, which are all this library has.
// The warning is given where a coroutine is compiled, not here, so it is turned off for the rest of the file that
// includes this header rather than pushed and popped around it.
#if defined(__clang__) && defined(__has_warning)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace eng::coro
#endif

namespace eng {

class Behaviour;

/// Wait for the next frame's routine phase.
struct NextFrame {};
/// Wait for this many scaled seconds (frozen while the time scale is 0).
struct WaitSeconds {
    float seconds;
};
/// Wait for this many real seconds, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
};
/// Wait until the condition holds, checked once per frame. A condition that throws ends its routine, as a step does.
struct WaitUntil {
    std::function<bool()> condition;
};

/// A frame routine: a coroutine that runs on a behaviour and pauses on NextFrame, WaitSeconds, WaitRealSeconds,
/// WaitUntil or another Routine (which it starts on the same behaviour and waits for). Start it with
/// Behaviour::StartRoutine; its first step runs inside that call.
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Scaled, Real, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        int frame = 0;
        double until = 0.0;
        std::function<bool()> condition;
        uint64_t child = 0;
        uint64_t id = 0;
        Behaviour* owner = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(WaitSeconds wait);
        coro::suspend_always await_transform(WaitRealSeconds wait);
        coro::suspend_always await_transform(WaitUntil wait);
        struct ChildAwaiter {
            bool done;
            bool await_ready() const noexcept { return done; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

/// Names a started routine so it can be stopped or watched.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : _id(id) {}
    /// Whether the routine is still running (not finished, not stopped).
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    uint64_t Id() const { return _id; }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t _id = 0;
};

/// The scheduler of every running frame routine.
class Routines {
public:
    /// Starts `routine` on `owner`: the first step runs now. An owner that is not active gets a warning and no
    /// routine (the returned handle is not running).
    static RoutineHandle Start(Behaviour& owner, Routine routine);
    /// Stops a routine; a stopped routine never resumes. Stopping an ended routine does nothing.
    static void Stop(RoutineHandle handle);
    /// Stops every routine of `owner` (its object was deactivated or destroyed).
    static void StopAll(Behaviour& owner);
    /// Number of running routines.
    static size_t Count();

private:
    friend class FrameLoop;
    friend void ResetEngine();
    /// Resumes every routine whose wait is over; routines started during this pass wait for the next frame. An
    /// exception out of a step or a wait condition ends that routine.
    static void ResumeDue();
    /// Drops every routine (engine reset).
    static void Clear();
};

} // namespace eng
