#pragma once

#include <memory>

#include "core/Object.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "framework/VantoBehaviour.h"
#include "ui/Text.h"
#include "utilities/Juice.h"
#include "utilities/LifetimePool.h"
#include "utilities/PoolableObject.h"

namespace Kestrum {

/// The reward for a finished level, at the next-level request: a confetti burst from a pool of pieces, a
/// "LEVEL COMPLETE" title that pops in with a curve effect, and coins added to the player's purse (the currency
/// manager's amount, kept as "Coins" in the settings store) and shown on the HUD.
class LevelReward : public Vanto::VantoBehaviour {
public:
    /// The piece every burst is made of (an inactive HUD object with a ConfettiPiece and a PoolableObject).
    eng::Ref<_ObjectPooling::PoolableObject> confettiTemplate;
    /// Where the pieces fly (a HUD object); they start at its place.
    eng::Ref<eng::Transform> confettiLayer;
    /// Pieces per burst.
    int confettiCount = 40;
    /// The title shown from the request until the new level is in.
    eng::Ref<eng::SceneObject> title;
    /// The title's pop (a scale curve effect on it).
    _Core::Utilities::Juice titlePop;
    /// The HUD label of the coin count.
    eng::Ref<eng::Text> coinText;
    /// Coins a finished level brings.
    int coinsPerLevel = 10;

    /// The coins the player has (the currency manager's amount, or the saved count without one).
    int Coins() const;
    /// The pool the pieces come from and go back to (null until the first frame).
    _ObjectPooling::LifetimePool* Pool() const { return _pool.get(); }

    void OnStart() override;
    void OnLevelInitialized() override;

    /// Celebrates the level being played: once per level, however often the button is pressed meanwhile.
    void Celebrate();

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<LevelReward>& type);

private:
    void Burst();
    void ShowCoins();

    std::shared_ptr<_ObjectPooling::LifetimePool> _pool;
    bool _celebrated = false;
    int _coins = 0;
};

} // namespace Kestrum
