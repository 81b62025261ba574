#pragma once

namespace Kestrum::_Player::Interfaces {

/// A component of an object that reacts when the runner player enters its trigger volume.
class ITriggeredByPlayer {
public:
    virtual ~ITriggeredByPlayer() = default;
    virtual void Interact() = 0;
};

} // namespace Kestrum::_Player::Interfaces
