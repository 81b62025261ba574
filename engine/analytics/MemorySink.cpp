/*
 * Copies each event, so the stored one outlives the caller's.
 */
#include "analytics/MemorySink.h"

namespace eng {

void MemorySink::Send(const AnalyticsEvent& event) {
    _events.push_back(event);
}

} // namespace eng
