#pragma once

namespace eng {

/// Installs the analytics module: an engine reset puts the default sink back. A second call does nothing.
void InstallAnalyticsModule();

} // namespace eng
