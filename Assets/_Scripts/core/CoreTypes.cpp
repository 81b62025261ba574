#include "GameTypes.h"
#include "core/Analytics.h"
#include "core/ApplicationManager.h"
#include "core/Bootstrap.h"
#include "core/CurrencyManager.h"
#include "core/DebugManager.h"
#include "core/PhysicsManager.h"
#include "data/TypeRegistry.h"

namespace Vanto {

void RegisterCoreTypes() {
    eng::TypeRegistry::Register<Kestrum::_Core::ApplicationManager>("Kestrum::_Core::ApplicationManager");
    eng::TypeRegistry::Register<Bootstrap>("Bootstrap");
    eng::TypeRegistry::Register<Analytics>("Analytics");
    eng::TypeRegistry::Register<Kestrum::_Core::CurrencyManager>("Kestrum::_Core::CurrencyManager");
    eng::TypeRegistry::Register<Kestrum::_Core::DebugManager>("Kestrum::_Core::DebugManager");
    eng::TypeRegistry::Register<Kestrum::_Core::PhysicsManager>("Kestrum::_Core::PhysicsManager");
}

} // namespace Vanto
