/*
 * Registers the enumeration-editing tool with the engine's type registry, under its fully
 * qualified name and with a short description.
 */
#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "tools/EnumModifier.h"

namespace Vanto {

void RegisterToolsTypes() {
    eng::TypeRegistry::Register<Kestrum::_Core::Helpers::EnumModifier>(
        "Kestrum::_Core::Helpers::EnumModifier",
        "A development tool: appends an item to an enumeration in a source file under Assets/_Scripts/.");
}

} // namespace Vanto
