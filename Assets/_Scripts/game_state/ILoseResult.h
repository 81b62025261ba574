#pragma once

namespace Kestrum::_GameStateControl::Interfaces {

/// The two reactions of a component that answers a lose and a reset.
class ILoseResult {
public:
    virtual ~ILoseResult() = default;
    virtual void LoseGame() = 0;
    virtual void ResetResult() = 0;
};

} // namespace Kestrum::_GameStateControl::Interfaces
