/*
 * Stamps each progress event with the current time and passes it to the current sink. One sink and
 * one failure flag, held in a function-local static, are shared by all callers. Setting a sink
 * destroys the previous one and clears the flag, so references from Sink() or UseSink() last only
 * until the next change.
 */
#include "analytics/AnalyticsService.h"

#include "analytics/JsonLinesSink.h"
#include "core/Log.h"

namespace eng {
namespace {
struct State {
    std::unique_ptr<AnalyticsSink> sink;
    bool failureReported = false;
};
State& Service() {
    static State state;
    return state;
}
} // namespace

AnalyticsSink& AnalyticsService::Sink() {
    auto& s = Service();
    // Also runs after Reset(), which leaves the pointer null.
    if (!s.sink) s.sink = std::make_unique<JsonLinesSink>();
    return *s.sink;
}

void AnalyticsService::SetSink(std::unique_ptr<AnalyticsSink> sink) {
    auto& s = Service();
    s.sink = std::move(sink);
    s.failureReported = false;
}

void AnalyticsService::Reset() {
    SetSink(nullptr);
}

void AnalyticsService::ProgressEvent(ProgressKind kind, int level, std::string_view eventName,
                                     std::string_view details) {
    AnalyticsEvent event;
    event.kind = kind;
    event.level = level;
    event.name = std::string(eventName);
    event.details = std::string(details);
    event.time = std::chrono::system_clock::now();
    auto& s = Service();
    try {
        // Inside the try, so a failure to make the default sink is handled like a failed delivery.
        Sink().Send(event);
    } catch (const std::exception& e) {
        if (!s.failureReported)
            Log::Warning(Format("Analytics: progress events cannot be delivered ({0}); later failures are not "
                                "reported",
                                e.what()));
        s.failureReported = true;
    } catch (...) {
        if (!s.failureReported)
            Log::Warning("Analytics: progress events cannot be delivered; later failures are not reported");
        s.failureReported = true;
    }
}

} // namespace eng
