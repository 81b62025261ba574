#pragma once

#include <vector>

#include "core/Behaviour.h"
#include "core/Object.h"

namespace Vanto {

/// Base of every behaviour that takes part in the level cycle: each live instance is listed in one registry and
/// hears the four level events, in registration order.
class VantoBehaviour : public eng::Behaviour {
public:
    /// The level object has been set up and activated.
    virtual void OnLevelInitialized() {}
    /// The player pressed start.
    virtual void OnLevelStarted() {}
    /// The level ended, well or badly.
    virtual void OnLevelFinished(bool success) { (void)success; }
    /// The level is being swapped out (the screen is fully faded out).
    virtual void OnLevelClosed() {}

    /// Registers this instance. A subclass that overrides it calls this first.
    void OnCreate() override;
    /// Removes the first registration of this instance, if there is one.
    void OnDestroy() override;

    /// Calls OnLevelInitialized on every registered instance.
    static void TriggerLevelInitialized();
    /// Calls OnLevelStarted on every registered instance.
    static void TriggerLevelStarted();
    /// Calls OnLevelFinished(success) on every registered instance.
    static void TriggerLevelFinished(bool success);
    /// Calls OnLevelClosed on every registered instance.
    static void TriggerLevelClosed();

    /// How many instances are registered (handles included whose behaviour has gone without its destroy hook).
    static size_t RegisteredCount() { return Behaviours.size(); }
    /// Forgets entries whose behaviour has gone without its destroy hook (an engine reset does that).
    static void DropStaleEntries();

protected:
    VantoBehaviour() = default;

    /// Every registered instance, in registration order. Non-owning: the scenes own the behaviours.
    static std::vector<eng::Ref<VantoBehaviour>> Behaviours;

private:
    template <class Hook>
    static void Broadcast(Hook hook);
};

} // namespace Vanto
