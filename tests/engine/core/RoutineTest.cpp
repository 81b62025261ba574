/*
 * Checks how routines started by a behaviour advance, wait, nest, stop and fail. Runner and Waiter
 * supply coroutines that leave a trace in a log or a flag, and the tests start them, step the
 * engine with Frames and compare the trace with the handle's state. The first step runs inside
 * StartRoutine, so a trace already has an entry before any frame has run. Several tests end by
 * checking that Routines::Count() is zero, which shows that ended routines are also removed and
 * not just marked as stopped.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Routine.h"
#include "core/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    Routine Steps() {
        log.push_back("first");
        co_await NextFrame{};
        log.push_back("second");
        co_await WaitSeconds{0.2f};
        log.push_back("after 0.2 scaled");
        co_await WaitRealSeconds{0.3f};
        log.push_back("after 0.3 real");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Child() {
        log.push_back("child 1");
        co_await NextFrame{};
        log.push_back("child 2");
    }
    Routine Parent() {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent end");
    }
    // StopAllRoutines is called from inside the running step, which cannot be cut short there: the
    // body carries on to its next co_await. The child is therefore still created, but neither its
    // first step nor the last line here may run.
    Routine StopsItselfThenAwaitsAChild() {
        log.push_back("stopping");
        StopAllRoutines();
        co_await Child();
        log.push_back("went on after its stop");
    }
    Routine Failing() {
        // Waiting first moves the throw out of StartRoutine and into a frame, where other routines
        // are also being stepped.
        co_await NextFrame{};
        throw std::runtime_error("broken step");
    }
};

class RoutineTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runner = &SceneObject::Create("R").AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenWaitsInScaledAndRealTime) {
    RoutineHandle h = runner->StartRoutine(runner->Steps());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.IsRunning());
    // The 0.2 s wait begins in this frame, on reaching its co_await. The frame's own 0.1 s does
    // not count towards it, so the wait ends two frames later.
    Frames(1, 0.1f);
    EXPECT_EQ(runner->log.back(), "second");
    Frames(1, 0.1f);
    EXPECT_EQ(runner->log.back(), "second"); // 0.1 s of 0.2 s
    Frames(1, 0.1f);
    EXPECT_EQ(runner->log.back(), "after 0.2 scaled");
    // With time frozen the real-time wait still ends.
    Time::SetTimeScale(0.0f);
    // The 0.3 s real wait began in the frame that logged "after 0.2 scaled". These two frames
    // bring it to 0.2 s and the next one to 0.3 s.
    Frames(2, 0.1f);
    EXPECT_EQ(runner->log.back(), "after 0.2 scaled");
    Frames(1, 0.1f);
    EXPECT_EQ(runner->log.back(), "after 0.3 real");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ScaledWaitNeverEndsWhileTimeScaleIsZero) {
    Time::SetTimeScale(0.0f);
    runner->StartRoutine(runner->Steps());
    Frames(50, 0.1f);
    // The trace gets as far as "second" because NextFrame counts frames, not scaled time. The 5 s
    // of frames then add nothing to the scaled wait.
    EXPECT_EQ(runner->log.back(), "second");
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    Frames(2);
    runner->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    Frames(3);
    // One tick came from StartRoutine and one from each of the two frames before the stop.
    EXPECT_EQ(runner->log.size(), 3u);
    runner->StopRoutine(h); // stopping twice is harmless
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutines) {
    RoutineHandle a = runner->StartRoutine(runner->Forever());
    runner->GetSceneObject().SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    runner->GetSceneObject().SetActive(true);
    Frames(2);
    // Turning the object back on does not revive the routine: the only tick is the one logged at
    // its start.
    EXPECT_EQ(runner->log.size(), 1u);

    RoutineHandle b = runner->StartRoutine(runner->Forever());
    Destroy(runner->GetSceneObject());
    // Destroy is deferred, unlike DestroyImmediate, so a frame is run before the results are
    // checked.
    Frames(1);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    runner->GetSceneObject().SetActive(false);
    LogCapture log;
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(runner->log.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Routine not started"), 1);
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItToEnd) {
    runner->StartRoutine(runner->Parent());
    // Awaiting a child runs its first step at once, so "child 1" is logged before StartRoutine
    // returns.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"parent start", "child 1"}));
    Frames(1);
    // The child ends in this frame, but the parent resumes only in the following one.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"parent start", "child 1", "child 2"}));
    Frames(1);
    EXPECT_EQ(runner->log.back(), "parent end");
}

TEST_F(RoutineTest, RoutineStoppedDuringItsStepStartsNoChildAndGoesNoFurther) {
    RoutineHandle h = runner->StartRoutine(runner->StopsItselfThenAwaitsAChild());
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"stopping"}));
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, ExceptionInAStepIsLoggedAndEndsOnlyThatRoutine) {
    RoutineHandle bad = runner->StartRoutine(runner->Failing());
    RoutineHandle good = runner->StartRoutine(runner->Forever());
    LogCapture log;
    Frames(1);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Error, "broken step"), 1);
}

class Victim : public Behaviour {};

// Waits on a condition that throws, or that reads a handle whose object is gone.
class Waiter : public Behaviour {
public:
    Ref<Victim> victim;
    bool late = false;
    void OnLateUpdate() override { late = true; }
    Routine ThrowingCondition() {
        // The explicit bool return type is needed: the body only throws, so the type would
        // otherwise be deduced as void.
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("condition broke"); }};
    }
    Routine StaleCondition() {
        // The handle is read each time the condition is evaluated, not when the wait is set up, so
        // an object destroyed in between is noticed here.
        co_await WaitUntil{[this] { return victim->Enabled(); }};
    }
};

TEST_F(RoutineTest, ExceptionInAWaitConditionEndsTheRoutineWithOneErrorAndTheFrameGoesOn) {
    Waiter& waiter = SceneObject::Create("W").AddComponent<Waiter>();
    SceneObject& doomed = SceneObject::Create("Doomed");
    waiter.victim = Ref<Victim>(doomed.AddComponent<Victim>());
    RoutineHandle throwing = waiter.StartRoutine(waiter.ThrowingCondition());
    RoutineHandle stale = waiter.StartRoutine(waiter.StaleCondition());
    RoutineHandle good = runner->StartRoutine(runner->Forever());
    // The victim goes after the routines have started but before the frame that evaluates their
    // conditions. The capture below can therefore catch both errors.
    DestroyImmediate(doomed);
    LogCapture log;
    Frames(1);
    // Late update was still reached, so the exceptions did not cut the frame short.
    EXPECT_TRUE(waiter.late);
    EXPECT_FALSE(throwing.IsRunning());
    EXPECT_FALSE(stale.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    auto errors = log.Messages(LogLevel::Error);
    // This has to be an ASSERT because the lines below index both entries. The errors come in the
    // order in which the routines were started.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("condition broke"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'W'"), std::string::npos) << errors[0];
    // The stale handle's type is named as written in the code.
    EXPECT_NE(errors[1].find("of type Victim"), std::string::npos) << errors[1];
    Frames(1);
    // The count stays at two because an ended routine's condition is not evaluated again.
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u);
}

TEST_F(RoutineTest, WaitConditionThatStopsItsOwnRoutineOrDestroysItsOwnerIsSafe) {
    Waiter& waiter = SceneObject::Create("W").AddComponent<Waiter>();
    RoutineHandle self;
    // The handle's address is passed as a parameter and not captured. Parameters are copied into
    // the coroutine frame, while captures live in the lambda object, a temporary that is gone once
    // this statement ends. The pointer is needed because self is assigned only after StartRoutine
    // returns.
    self = waiter.StartRoutine([](RoutineHandle* handle) -> Routine {
        co_await WaitUntil{[handle] {
            Routines::Stop(*handle);
            // Returning true says the wait is over, yet the routine has just been stopped, so it
            // must not resume.
            return true;
        }};
        ADD_FAILURE() << "a stopped routine went on";
    }(&self));
    Waiter& doomed = SceneObject::Create("D").AddComponent<Waiter>();
    doomed.StartRoutine([](Waiter* w) -> Routine {
        co_await WaitUntil{[w] {
            // This destroys the behaviour that owns the routine while the routine's own condition
            // is still on the call stack.
            DestroyImmediate(w->GetSceneObject());
            return true;
        }};
        ADD_FAILURE() << "a routine of a destroyed behaviour went on";
    }(&doomed));
    Frames(2);
    EXPECT_EQ(Routines::Count(), 0u);
}

} // namespace
