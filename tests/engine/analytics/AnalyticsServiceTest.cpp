/*
 * Sends progress events through the analytics service and looks at what its current sink received.
 * UseSink puts in a sink of the given type and returns it, so a test can read it directly. A sink
 * that throws must not disturb the game, and an engine reset must bring back the default one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "analytics/AnalyticsModule.h"
#include "analytics/AnalyticsService.h"
#include "analytics/JsonLinesSink.h"
#include "analytics/MemorySink.h"
#include "core/Log.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class AnalyticsServiceTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallAnalyticsModule();
    }
};

// Counts the call before it throws, so a test can see that events are still offered after a
// failure.
class BrokenSink : public AnalyticsSink {
public:
    int calls = 0;
    void Send(const AnalyticsEvent&) override {
        ++calls;
        throw std::runtime_error("disk full");
    }
};

TEST_F(AnalyticsServiceTest, EventsArriveInOrderWithTheirFourFields) {
    auto& sink = AnalyticsService::UseSink<MemorySink>();
    AnalyticsService::ProgressEvent(ProgressKind::Start, 3, "", "");
    AnalyticsService::ProgressEvent(ProgressKind::Complete, 4, "level_end", "stars=2");
    // Name and details are left out here and must arrive empty.
    AnalyticsService::ProgressEvent(ProgressKind::Fail, -1);
    ASSERT_EQ(sink.Events().size(), 3u);
    const auto& e = sink.Events();
    EXPECT_EQ(e[0].kind, ProgressKind::Start);
    EXPECT_EQ(e[0].level, 3);
    EXPECT_EQ(e[1].kind, ProgressKind::Complete);
    EXPECT_EQ(e[1].level, 4);
    EXPECT_EQ(e[1].name, "level_end");
    EXPECT_EQ(e[1].details, "stars=2");
    EXPECT_EQ(e[2].kind, ProgressKind::Fail);
    EXPECT_EQ(e[2].name, "");
    // Two events may carry the same time, so equality is allowed.
    EXPECT_LE(e[0].time, e[2].time);
}

TEST_F(AnalyticsServiceTest, FailingSinkWarnsOnceAndTheGameGoesOn) {
    auto& sink = AnalyticsService::UseSink<BrokenSink>();
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(AnalyticsService::ProgressEvent(ProgressKind::Start, i));
    // All three events reach the sink, yet only the first failure is logged, as a warning with the
    // exception's text.
    EXPECT_EQ(sink.calls, 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "disk full"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AnalyticsServiceTest, ResetPutsTheDefaultFileSinkBack) {
    AnalyticsService::UseSink<MemorySink>();
    ResetEngine();
    EXPECT_NE(dynamic_cast<JsonLinesSink*>(&AnalyticsService::Sink()), nullptr);
}

} // namespace
