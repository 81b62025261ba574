#pragma once

#include <vector>

#include "analytics/AnalyticsSink.h"

namespace eng {

/// Keeps every event in memory, in the order sent (tests and tools read them back).
class MemorySink : public AnalyticsSink {
public:
    void Send(const AnalyticsEvent& event) override;
    /// The events received so far.
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    /// Forgets them.
    void Clear() { _events.clear(); }

private:
    std::vector<AnalyticsEvent> _events;
};

} // namespace eng
