#pragma once

namespace Vanto {

/// Registers every component type of the game and the studio framework with the type registry, so scene and
/// prefab files can name them. Safe to call more than once.
void RegisterGameTypes();

// One registration list per subsystem folder, each defined in that folder's <Subsystem>Types.cpp.
void RegisterFrameworkTypes();
void RegisterManagersTypes();
void RegisterPlayerTypes();
void RegisterSurfaceTypes();
void RegisterInputUiTypes();
void RegisterCameraTypes();
void RegisterExtensionsTypes();
void RegisterCoreTypes();
void RegisterGameStateTypes();
void RegisterUtilitiesTypes();
void RegisterRunnerTypes();
void RegisterToolsTypes();

} // namespace Vanto
