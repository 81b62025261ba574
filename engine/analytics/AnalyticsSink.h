#pragma once

#include "analytics/AnalyticsEvent.h"

namespace eng {

/// Where progress events go. A sink that cannot deliver an event throws; the service reports the first failure of
/// each sink with one warning and the game carries on.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    /// Delivers one event (throws std::exception when it cannot).
    virtual void Send(const AnalyticsEvent& event) = 0;
};

} // namespace eng
