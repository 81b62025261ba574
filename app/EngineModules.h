#pragma once

namespace app {

/// Installs every engine module the executable is built with (component types, asset loaders, frame work) and
/// the scene loader. Safe to call more than once.
void InstallEngineModules();

} // namespace app
