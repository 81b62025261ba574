/*
 * Hooks the analytics service into the engine reset, adding its handler only on the first call.
 */
#include "analytics/AnalyticsModule.h"

#include "analytics/AnalyticsService.h"
#include "core/FrameLoop.h"

namespace eng {

void InstallAnalyticsModule() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    FrameLoop::AddResetHandler([] { AnalyticsService::Reset(); });
}

} // namespace eng
