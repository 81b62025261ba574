/*
 * Runs frames of chosen lengths and checks what the frame loop makes of them: the number of
 * physics steps, scaled against real time, and how phase and reset handlers behave when they throw
 * or change the handler list. Components and handlers count their own calls, and LogCapture
 * collects the errors the loop reports instead of letting exceptions out.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/FrameLoop.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

using namespace eng;

namespace {

class StepCounter : public Behaviour {
public:
    int steps = 0;
    float stepDelta = 0;
    void OnFixedUpdate() override {
        ++steps;
        // Read inside a physics step, DeltaTime is the fixed step of 0.02 and not the frame's
        // length.
        stepDelta = Time::DeltaTime();
    }
};

// The steps expected are the scaled time divided by 0.02, rounded down: 10 frames of 0.05 s make
// 0.5 s, so 25 steps. A 2 s frame is first cut to 1/3 s, which holds 16 whole steps.
struct StepCase {
    const char* name;
    float frameTime;
    int frames;
    float timeScale;
    int expectedSteps;
};

class FrameLoopTest : public eng::testing::EngineTest, public ::testing::WithParamInterface<StepCase> {};

// One warm-up frame starts the counter; the counted frames follow.
TEST_P(FrameLoopTest, PhysicsStepsFollowAccumulatedScaledTime) {
    const StepCase& c = GetParam();
    StepCounter& counter = SceneObject::Create("C").AddComponent<StepCounter>();
    Frames(1, 0.0f);
    Time::SetTimeScale(c.timeScale);
    Frames(c.frames, c.frameTime);
    EXPECT_EQ(counter.steps, c.expectedSteps);
    if (counter.steps > 0) {
        EXPECT_FLOAT_EQ(counter.stepDelta, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FrameLoopTest,
    ::testing::Values(StepCase{"one step a frame, none lost to rounding", 0.02f, 10, 1.0f, 10},
                      StepCase{"every other frame", 0.01f, 10, 1.0f, 5},
                      StepCase{"two or three a frame", 0.05f, 10, 1.0f, 25},
                      StepCase{"one second at 60 fps", 1.0f / 60, 60, 1.0f, 50},
                      StepCase{"half speed", 0.02f, 10, 0.5f, 5}, StepCase{"paused", 0.02f, 10, 0.0f, 0},
                      StepCase{"a long frame is capped at a third of a second", 2.0f, 1, 1.0f, 16}),
    eng::testing::NameOfCase());

class SelfDestroyingThrower : public Behaviour {
public:
    void OnUpdate() override {
        // This frees the behaviour itself, so the throw after it must not use any member.
        DestroyImmediate(GetSceneObject());
        throw std::runtime_error("gone");
    }
};

class FrameHooksTest : public eng::testing::EngineTest {};

TEST_F(FrameHooksTest, HookThatDestroysItsObjectAndThrowsIsReportedWithoutTouchingIt) {
    SceneObject::Create("A").AddComponent<SelfDestroyingThrower>();
    LogCapture log;
    Frames(2);
    // Two frames but one error: the behaviour is gone after the first.
    EXPECT_EQ(log.Count(LogLevel::Error, "gone"), 1);
}

TEST_F(FrameHooksTest, PhaseHandlerMayAddAndRemoveHandlersWhileItRuns) {
    std::vector<int> ids;
    int added = 0;
    std::string tag(64, 'x'); // long enough to live on the heap with the handler
    // `ids.front()` is this handler's own id, pushed before the frame runs. Having removed itself,
    // it adds 16 more so that the handler list has to grow, then reads its captured `tag`, which
    // fails if the running handler was freed or moved away.
    int self = FrameLoop::AddPhaseHandler(FramePhase::Render, [&, tag](float) {
        FrameLoop::RemovePhaseHandler(ids.front());
        for (int i = 0; i < 16; ++i)
            ids.push_back(FrameLoop::AddPhaseHandler(FramePhase::Render, [&added](float) { ++added; }));
        EXPECT_EQ(tag.size(), 64u);
    });
    ids.push_back(self);
    Frames(1);
    EXPECT_EQ(added, 0); // added during the pass: from the next one on
    Frames(1);
    EXPECT_EQ(added, 16);
    for (int id : ids)
        FrameLoop::RemovePhaseHandler(id);
}

// Four frames of 0.1 s give 0.4 s of real time and, at half speed, 0.2 s of scaled time.
TEST(TimeTest, ScaledAndRealTimeDiverge) {
    ResetEngine();
    Time::SetTimeScale(0.5f);
    FrameLoop::RunFrames(4, 0.1f);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.2, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 0.4, 1e-6);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_EQ(Time::FrameCount(), 4);
    ResetEngine();
}

TEST_F(FrameHooksTest, PhaseErrorsNameThePhase) {
    int id = FrameLoop::AddPhaseHandler(FramePhase::Render, [](float) { throw std::runtime_error("no frame"); });
    LogCapture log;
    Frames(1);
    FrameLoop::RemovePhaseHandler(id);
    auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("render phase"), std::string::npos) << errors[0];
}

TEST(ResetEngineTest, ContainsAThrowingResetHandlerAndRestoresTheScreen) {
    // Static because the reset handlers stay registered after the test body ends. `armed` is
    // cleared before the throw, so later resets pass quietly.
    static bool armed = false;
    static bool later = false;
    FrameLoop::AddResetHandler([] {
        if (!armed) return;
        armed = false;
        throw std::runtime_error("reset broke");
    });
    FrameLoop::AddResetHandler([] { later = true; });
    ResetEngine();
    armed = true;
    later = false;
    Screen::SetSize(10, 20);
    Time::SetFixedDeltaTime(0.5f);
    Time::SetMaximumDeltaTime(5.0f);
    LogCapture log;
    EXPECT_NO_THROW(ResetEngine());
    EXPECT_EQ(log.Count(LogLevel::Error, "reset broke"), 1);
    EXPECT_TRUE(later);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 1.0f / 3.0f);
}

} // namespace
