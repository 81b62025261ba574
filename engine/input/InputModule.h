#pragma once

namespace eng {

/// Installs the input module: the input-phase commit of keys, mouse buttons and the touch kit, and its reset.
/// Calling it again does nothing.
void InstallInputModule();

} // namespace eng
