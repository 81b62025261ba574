#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "tools/EnumModifier.h"

namespace Vanto {

void RegisterToolsTypes() {
    eng::TypeRegistry::Register<Kestrum::_Core::Helpers::EnumModifier>("Kestrum::_Core::Helpers::EnumModifier");
}

} // namespace Vanto
