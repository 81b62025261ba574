#pragma once

#include <functional>

#include "core/Event.h"
#include "data/TypeRegistry.h"
#include "framework/Singleton.h"

namespace Kestrum::_GameStateControl {

/// The one place that announces a lose and a reset of the results; reacting components subscribe to it.
class GameStateControl : public Kestrum::_Core::Helpers::Singleton<GameStateControl> {
public:
    /// Handler of both events.
    using GameStateHandler = std::function<void()>;

    /// The start-input flag: set by game code or scene data; the runner waits for it.
    bool isStartInputPressed = false;
    /// True from a lose until the next reset.
    bool isPlayerFailed = false;

    /// Raised by a lose that counts.
    eng::Event<> OnLosingGame;
    /// Raised by every reset.
    eng::Event<> OnResettingResults;

    /// Announces a lose; ignored while already failed or while the debug manager makes the player invincible.
    void LoseGame();
    /// Announces a reset of the results (also without a lose before it).
    void ResetResults();

    static void Reflect(eng::TypeBuilder<GameStateControl>& type);
};

} // namespace Kestrum::_GameStateControl
