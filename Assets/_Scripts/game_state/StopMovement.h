#pragma once

#include "core/Behaviour.h"

namespace Kestrum::_GameStateControl {

/// Stops the side-view runner's player on a lose (when the runner kit is in the scene). A reset does not undo
/// it: the replay reloads the scene.
class StopMovement : public eng::Behaviour {
public:
    void OnStart() override;
    void OnDestroy() override;

private:
    void StopPlayerMovement();
};

} // namespace Kestrum::_GameStateControl
