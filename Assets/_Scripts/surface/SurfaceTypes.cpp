#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "surface/ProgressHandler.h"

namespace Vanto {

void RegisterSurfaceTypes() {
    eng::TypeRegistry::Register<Kestrum::ProgressHandler>("Kestrum::ProgressHandler");
}

} // namespace Vanto
