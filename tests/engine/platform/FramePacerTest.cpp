#include <gtest/gtest.h>

#include <vector>

#include "core/FrameLoop.h"
#include "core/Time.h"
#include "platform/FramePacer.h"

namespace eng {
namespace {

// A clock that only moves when the pacer sleeps or the test says a frame took time.
struct FakeTime {
    double now = 100.0;
    std::vector<double> sleeps;
    FramePacer MakePacer() {
        return FramePacer([this] { return now; },
                          [this](double s) {
                              sleeps.push_back(s);
                              now += s;
                          });
    }
};

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }
    FakeTime time;
};

TEST_F(FramePacerTest, HoldsQuickFramesToTheTargetRate) {
    FramePacer pacer = time.MakePacer();
    const double start = time.now;
    for (int frame = 0; frame < 6; ++frame) {
        time.now += 0.004; // the frame's own work
        pacer.WaitForNextFrame(50);
    }
    // The first frame sets the schedule; each later one ends exactly one period after the one before.
    EXPECT_NEAR(time.now, start + 0.004 + 5 * 0.02, 1e-9);
    ASSERT_EQ(time.sleeps.size(), 5u);
    for (double s : time.sleeps)
        EXPECT_NEAR(s, 0.016, 1e-9);
}

TEST_F(FramePacerTest, ALateFrameMovesTheScheduleInsteadOfRushing) {
    FramePacer pacer = time.MakePacer();
    pacer.WaitForNextFrame(50);
    time.now += 0.1; // five periods late
    pacer.WaitForNextFrame(50);
    EXPECT_TRUE(time.sleeps.empty());
    time.now += 0.005;
    pacer.WaitForNextFrame(50);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 0.015, 1e-9);
}

TEST_F(FramePacerTest, NoTargetRateNeverWaits) {
    FramePacer pacer = time.MakePacer();
    for (int rate : {-1, 0}) {
        pacer.WaitForNextFrame(rate);
        pacer.WaitForNextFrame(rate);
    }
    EXPECT_TRUE(time.sleeps.empty());
}

// After a hitch, real-time waits and fades must see the real time that passed; only the game's scaled time is
// held to the cap, by the frame loop.
TEST_F(FramePacerTest, TickMeasuresTheRealTimeThatPassedAndOnlyScaledTimeIsCapped) {
    FramePacer pacer = time.MakePacer();
    EXPECT_EQ(pacer.Tick(), 0.0);
    time.now += 0.03;
    EXPECT_NEAR(pacer.Tick(), 0.03, 1e-9);
    time.now += 2.0; // a stall (debugger, window drag)
    const double measured = pacer.Tick();
    EXPECT_NEAR(measured, 2.0, 1e-9);
    FrameLoop::RunFrame(static_cast<float>(measured));
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
}

} // namespace
} // namespace eng
