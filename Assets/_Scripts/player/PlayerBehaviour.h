#pragma once

#include "core/Object.h"
#include "framework/VantoBehaviour.h"

class Level;

namespace Kestrum {

class Player;

/// Base of the player's parts: each finds the Player on its own object at creation, receives every level the
/// player is set up for and follows the player's controls switch.
class PlayerBehaviour : public Vanto::VantoBehaviour {
public:
    /// The Player on the same scene object, or null.
    Kestrum::Player* Player() const { return _player.Get(); }
    /// Whether the part's controls are on (true until switched off). The component's own switch stays
    /// eng::Behaviour::Enabled(); only a part's controls are meant here.
    bool Enabled() const { return _enabled; }

    /// Registers with the level cycle, then finds the Player.
    void OnCreate() override;

    /// Takes in the level the player has just been set up for.
    virtual void Init(Level& level) = 0;
    /// Switches the part's controls on or off.
    virtual void EnableControls(bool enable) { _enabled = enable; }

protected:
    PlayerBehaviour() = default;

private:
    eng::Ref<Kestrum::Player> _player;
    bool _enabled = true;
};

} // namespace Kestrum
