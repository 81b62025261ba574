#pragma once

#include "data/TypeRegistry.h"
#include "framework/Singleton.h"

namespace Kestrum::_Core {

/// Holds the player's amount of a resource.
class CurrencyManager : public Kestrum::_Core::Helpers::Singleton<CurrencyManager> {
public:
    int resource = 0;

    static void Reflect(eng::TypeBuilder<CurrencyManager>& type) { type.Field("resource", &CurrencyManager::resource); }
};

} // namespace Kestrum::_Core
