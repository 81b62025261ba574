#pragma once

#include "core/Behaviour.h"
#include "runner/ITriggeredByPlayer.h"

namespace Kestrum::_Player {

/// A trigger volume that makes the runner lose when it enters (the pit below the platforms).
class DeathZone : public eng::Behaviour, public Interfaces::ITriggeredByPlayer {
public:
    void Interact() override;
};

} // namespace Kestrum::_Player
