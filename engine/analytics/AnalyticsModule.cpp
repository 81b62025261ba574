#include "analytics/AnalyticsModule.h"

#include "analytics/Analytics.h"
#include "core/FrameLoop.h"

namespace eng {

void InstallAnalyticsModule() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    FrameLoop::AddResetHandler([] { Analytics::Reset(); });
}

} // namespace eng
