/*
 * Enters the utility behaviours in the type registry, each under a written-out qualified name with
 * a short description. The curve asset takes another path: a loader goes to the asset store, and
 * its description goes to the registry on its own. All of it happens in one function, which keeps
 * no state of its own.
 */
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

// Nothing ties a template argument to the string beside it, so a renamed class or namespace still
// compiles with the old name registered. Change both together, and give a new behaviour its
// include as well as its call here.
void RegisterUtilitiesTypes() {
    using namespace Kestrum::_Core::Utilities;
    // This type lives outside the namespace opened above, so it is spelled in full, as ScaleBump
    // is further down.
    eng::TypeRegistry::Register<Kestrum::_ObjectPooling::PoolableObject>(
        "Kestrum::_ObjectPooling::PoolableObject",
        "Marks an object of a lifetime pool: it returns to its pool instead of being destroyed.");
    eng::TypeRegistry::Register<JuiceManager>("Kestrum::_Core::Utilities::JuiceManager",
                                              "Plays curve effects as frame routines, one running effect per hash.");
    eng::TypeRegistry::Register<HashMaker>("Kestrum::_Core::Utilities::HashMaker",
                                           "Makes process-unique 128-bit keys from a counter.");
    eng::TypeRegistry::Register<CustomGravity>(
        "Kestrum::_Core::Utilities::CustomGravity",
        "Replaces a body's own gravity with the world gravity times a scale (the physics manager's, or its own).");
    eng::TypeRegistry::Register<DestroyChildObjects>("Kestrum::_Core::Utilities::DestroyChildObjects",
                                                     "Clears the children of a transform at once.");
    eng::TypeRegistry::Register<DisableRendererAtStart>("Kestrum::_Core::Utilities::DisableRendererAtStart",
                                                        "Hides the object's renderer at the first frame.");
    eng::TypeRegistry::Register<RotateContinuously>(
        "Kestrum::_Core::Utilities::RotateContinuously",
        "Turns the object by a fixed number of degrees per axis every physics step.");
    eng::TypeRegistry::Register<RotationEffect>(
        "Kestrum::_Core::Utilities::RotationEffect",
        "Spins the object about world Z by a fixed number of degrees per physics step.");
    eng::TypeRegistry::Register<SetStartingSpeed>("Kestrum::_Core::Utilities::SetStartingSpeed",
                                                  "Gives the object's rigid body a velocity when it is created.");
    eng::TypeRegistry::Register<SinusMovement>(
        "Kestrum::_Core::Utilities::SinusMovement",
        "Bobs the object up and down on a sine wave around where it started, by the fixed physics step.");
    eng::TypeRegistry::Register<SleepRigidbodyOnStart>("Kestrum::_Core::Utilities::SleepRigidbodyOnStart",
                                                       "Puts the object's rigid body to sleep at the first frame.");
    eng::TypeRegistry::Register<SpriteRandomization>(
        "Kestrum::_Core::Utilities::SpriteRandomization",
        "Shows one of a list of sprites, picked at random at the first frame.");
    eng::TypeRegistry::Register<Kestrum::_GameStateControl::ScaleBump>(
        "Kestrum::_GameStateControl::ScaleBump",
        "Bumps a transform's uniform scale along a curve, in real time (it runs while the game is paused).");
    eng::AssetStore::RegisterLoader<JuiceCurves>([](const std::filesystem::path& full) {
        // The name is the path below the assets root, with forward slashes on every platform: root
        // /game/Assets and file /game/Assets/Fx/pop.juice.json give Fx/pop.juice.json. The
        // comparison is on the path text alone, so links are not resolved, and an absolute path
        // against a relative root would give an empty name.
        const std::string name = full.lexically_relative(eng::AssetStore::Root()).generic_string();
        // Naming the base pointer here fixes the lambda's return type as a pointer to Asset,
        // whatever LoadFile itself returns.
        return std::unique_ptr<eng::Asset>(JuiceCurves::LoadFile(full, name));
    });
    // The file pattern is stated only here; the loader above does not check the name it is given.
    eng::TypeRegistry::DescribeAsset("Kestrum::_Core::Utilities::JuiceCurves", "*.juice.json",
                                     "The curves of a curve effect and which parts of the transform they drive.");
}

} // namespace Vanto
