#include "GameTypes.h"
#include "data/AssetStore.h"
#include "data/TypeRegistry.h"
#include "utilities/HashMaker.h"
#include "utilities/JuiceCurves.h"
#include "utilities/JuiceManager.h"
#include "utilities/PoolableObject.h"

namespace Vanto {

void RegisterUtilitiesTypes() {
    using namespace Kestrum::_Core::Utilities;
    eng::TypeRegistry::Register<Kestrum::_ObjectPooling::PoolableObject>("Kestrum::_ObjectPooling::PoolableObject");
    eng::TypeRegistry::Register<JuiceManager>("Kestrum::_Core::Utilities::JuiceManager");
    eng::TypeRegistry::Register<HashMaker>("Kestrum::_Core::Utilities::HashMaker");
    eng::AssetStore::RegisterLoader<JuiceCurves>([](const std::filesystem::path& full) {
        const std::string name = full.lexically_relative(eng::AssetStore::Root()).generic_string();
        return std::unique_ptr<eng::Asset>(JuiceCurves::LoadFile(full, name));
    });
}

} // namespace Vanto
