#pragma once

#include <functional>

#include "core/Event.h"
#include "framework/Singleton.h"

namespace eng {
class Collider;
struct Collision;
} // namespace eng

namespace Kestrum::_Player {

/// Turns the runner player's trigger and collision contacts into events shared by every listener, and lets
/// touched trigger objects react.
class PlayerCollisions : public Kestrum::_Core::Helpers::Singleton<PlayerCollisions> {
public:
    using PlayerTriggerHandler = std::function<void(eng::Collider&)>;
    using PlayerCollisionHandler = std::function<void(const eng::Collision&)>;

    static inline eng::Event<eng::Collider&> OnPlayerTriggerEnter;
    static inline eng::Event<eng::Collider&> OnPlayerTriggerExit;
    static inline eng::Event<const eng::Collision&> OnPlayerCollisionEnter;
    static inline eng::Event<const eng::Collision&> OnPlayerCollisionExit;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override { OnPlayerTriggerExit.Raise(other); }
    void OnCollisionEnter(const eng::Collision& collision) override { OnPlayerCollisionEnter.Raise(collision); }
    void OnCollisionExit(const eng::Collision& collision) override { OnPlayerCollisionExit.Raise(collision); }
};

} // namespace Kestrum::_Player
