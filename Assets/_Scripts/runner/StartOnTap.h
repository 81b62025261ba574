#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_Player {

/// Sets the game state's start flag on the first touch, so a tap starts the run.
class StartOnTap : public eng::Behaviour {
public:
    /// Editor-set: an object (the "Tap to run" hint) hidden once the tap has started the run; may be empty.
    eng::Ref<eng::SceneObject> hideOnStart;

    void OnStart() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<StartOnTap>& type);

private:
    void TouchDown();
};

} // namespace Kestrum::_Player
