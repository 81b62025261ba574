#include "GameTypes.h"

namespace Vanto {

void RegisterGameTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Base classes first: a subclass's Reflect takes over the fields its base registered.
    RegisterFrameworkTypes();
    RegisterExtensionsTypes();
    RegisterUtilitiesTypes();
    RegisterCoreTypes();
    RegisterGameStateTypes();
    RegisterSurfaceTypes();
    RegisterInputUiTypes();
    RegisterCameraTypes();
    RegisterPlayerTypes();
    RegisterManagersTypes();
    RegisterRunnerTypes();
    RegisterToolsTypes();
}

} // namespace Vanto
