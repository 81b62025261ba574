#include "GameTypes.h"
#include "data/AssetStore.h"
#include "data/TypeRegistry.h"
#include "utilities/CustomGravity.h"
#include "utilities/DestroyChildObjects.h"
#include "utilities/DisableRendererAtStart.h"
#include "utilities/HashMaker.h"
#include "utilities/JuiceCurves.h"
#include "utilities/JuiceManager.h"
#include "utilities/PoolableObject.h"
#include "utilities/RotateContinuously.h"
#include "utilities/RotationEffect.h"
#include "utilities/ScaleBump.h"
#include "utilities/SetStartingSpeed.h"
#include "utilities/SinusMovement.h"
#include "utilities/SleepRigidbodyOnStart.h"
#include "utilities/SpriteRandomization.h"

namespace Vanto {

void RegisterUtilitiesTypes() {
    using namespace Kestrum::_Core::Utilities;
    eng::TypeRegistry::Register<Kestrum::_ObjectPooling::PoolableObject>("Kestrum::_ObjectPooling::PoolableObject");
    eng::TypeRegistry::Register<JuiceManager>("Kestrum::_Core::Utilities::JuiceManager");
    eng::TypeRegistry::Register<HashMaker>("Kestrum::_Core::Utilities::HashMaker");
    eng::TypeRegistry::Register<CustomGravity>("Kestrum::_Core::Utilities::CustomGravity");
    eng::TypeRegistry::Register<DestroyChildObjects>("Kestrum::_Core::Utilities::DestroyChildObjects");
    eng::TypeRegistry::Register<DisableRendererAtStart>("Kestrum::_Core::Utilities::DisableRendererAtStart");
    eng::TypeRegistry::Register<RotateContinuously>("Kestrum::_Core::Utilities::RotateContinuously");
    eng::TypeRegistry::Register<RotationEffect>("Kestrum::_Core::Utilities::RotationEffect");
    eng::TypeRegistry::Register<SetStartingSpeed>("Kestrum::_Core::Utilities::SetStartingSpeed");
    eng::TypeRegistry::Register<SinusMovement>("Kestrum::_Core::Utilities::SinusMovement");
    eng::TypeRegistry::Register<SleepRigidbodyOnStart>("Kestrum::_Core::Utilities::SleepRigidbodyOnStart");
    eng::TypeRegistry::Register<SpriteRandomization>("Kestrum::_Core::Utilities::SpriteRandomization");
    eng::TypeRegistry::Register<Kestrum::_GameStateControl::ScaleBump>("Kestrum::_GameStateControl::ScaleBump");
    eng::AssetStore::RegisterLoader<JuiceCurves>([](const std::filesystem::path& full) {
        const std::string name = full.lexically_relative(eng::AssetStore::Root()).generic_string();
        return std::unique_ptr<eng::Asset>(JuiceCurves::LoadFile(full, name));
    });
}

} // namespace Vanto
