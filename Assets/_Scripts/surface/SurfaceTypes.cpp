#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "surface/DeformableMesh.h"
#include "surface/ProgressHandler.h"

namespace Vanto {

void RegisterSurfaceTypes() {
    eng::TypeRegistry::Register<Kestrum::ProgressHandler>("Kestrum::ProgressHandler");
    eng::TypeRegistry::Register<SurfaceDeformation::DeformableMesh>("SurfaceDeformation::DeformableMesh");
}

} // namespace Vanto
