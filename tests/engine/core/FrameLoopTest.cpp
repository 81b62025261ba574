#include <gtest/gtest.h>

#include "core/FrameLoop.h"
#include "core/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class StepCounter : public Behaviour {
public:
    int steps = 0;
    float stepDelta = 0;
    void OnFixedUpdate() override {
        ++steps;
        stepDelta = Time::DeltaTime();
    }
};

struct StepCase {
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

INSTANTIATE_TEST_SUITE_P(Steps, FrameLoopTest,
                         ::testing::Values(StepCase{0.02f, 10, 1.0f, 10},     // one step a frame, none lost to rounding
                                           StepCase{0.01f, 10, 1.0f, 5},      // every other frame
                                           StepCase{0.05f, 10, 1.0f, 25},     // two or three a frame
                                           StepCase{1.0f / 60, 60, 1.0f, 50}, // one second at 60 fps
                                           StepCase{0.02f, 10, 0.5f, 5},      // half speed
                                           StepCase{0.02f, 10, 0.0f, 0},      // paused
                                           StepCase{2.0f, 1, 1.0f,
                                                    16})); // a long frame is capped at a third of a second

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

} // namespace
