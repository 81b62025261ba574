#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "utilities/PoolableObject.h"

namespace Vanto {

void RegisterUtilitiesTypes() {
    eng::TypeRegistry::Register<Kestrum::_ObjectPooling::PoolableObject>("Kestrum::_ObjectPooling::PoolableObject");
}

} // namespace Vanto
