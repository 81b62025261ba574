#pragma once

#include "core/Behaviour.h"

namespace Kestrum::_Player {

/// Sets the game state's start flag on the first touch, so a tap starts the run.
class StartOnTap : public eng::Behaviour {
public:
    void OnStart() override;
    void OnDestroy() override;

private:
    void TouchDown();
};

} // namespace Kestrum::_Player
