#pragma once

#include "core/Behaviour.h"
#include "game_state/GameStateControl.h"

namespace Kestrum::_GameStateControl {

/// What the lose and reset reactions share: subscribe both at the first frame, and unsubscribe exactly those
/// when destroyed, if the state control is still there (a scene unload may take it first).
template <class Derived>
class LoseReaction : public eng::Behaviour {
public:
    void OnStart() override {
        GameStateControl* control = GameStateControl::I();
        if (!control) return;
        Derived& self = static_cast<Derived&>(*this);
        control->OnLosingGame.Subscribe(&self, &Derived::LoseGame);
        control->OnResettingResults.Subscribe(&self, &Derived::ResetResult);
    }
    void OnDestroy() override {
        GameStateControl* control = GameStateControl::I();
        if (!control) return;
        Derived& self = static_cast<Derived&>(*this);
        control->OnLosingGame.Unsubscribe(&self, &Derived::LoseGame);
        control->OnResettingResults.Unsubscribe(&self, &Derived::ResetResult);
    }

protected:
    LoseReaction() = default;
};

} // namespace Kestrum::_GameStateControl
