/*
 * Pays out and celebrates a finished level when the next-level button is clicked. OnStart loads
 * the saved coins, builds the confetti pool and subscribes Celebrate to the button; Celebrate adds
 * the coins, shows the title and fires a burst. The _celebrated flag blocks further clicks until
 * OnLevelInitialized clears it and hides the title.
 */
#include "input_ui/LevelReward.h"

#include <array>
#include <cmath>

#include "core/CurrencyManager.h"
#include "core/Random.h"
#include "data/SettingsStore.h"
#include "input_ui/ConfettiPiece.h"
#include "input_ui/UIManager.h"
#include "utilities/JuiceManager.h"

namespace Kestrum {

namespace {

constexpr const char* CoinsKey = "Coins";

constexpr std::array<eng::Color, 6> Palette = {eng::Color(1.0f, 0.35f, 0.35f),  eng::Color(1.0f, 0.8f, 0.2f),
                                               eng::Color(0.35f, 0.85f, 0.45f), eng::Color(0.35f, 0.65f, 1.0f),
                                               eng::Color(0.85f, 0.45f, 1.0f),  eng::Color(1.0f, 0.55f, 0.2f)};

} // namespace

int LevelReward::Coins() const {
    if (auto* currency = _Core::CurrencyManager::I()) return currency->resource;
    return _coins;
}

void LevelReward::OnStart() {
    _coins = eng::SettingsStore::Main().GetInt(CoinsKey, 0);
    // Must come before ShowCoins: Coins() prefers the currency manager's amount, so the label
    // would otherwise show what the manager held before the saved count was loaded.
    if (auto* currency = _Core::CurrencyManager::I()) currency->resource = _coins;
    if (confettiTemplate) _pool = _ObjectPooling::LifetimePool::CreatePool(*confettiTemplate);
    if (title) title->SetActive(false);
    if (UIManager* ui = UIManager::Instance(); ui && ui->nextLevelButton && ui->nextLevelButton->button)
        ui->nextLevelButton->button->OnClick.Subscribe(this, &LevelReward::Celebrate);
    ShowCoins();
}

void LevelReward::OnLevelInitialized() {
    _celebrated = false;
    if (title) title->SetActive(false);
}

void LevelReward::Celebrate() {
    if (_celebrated) return;
    _celebrated = true;

    // Starts from Coins() rather than _coins, so changes made to the currency manager's amount
    // since the last reward are kept: 30 there plus 10 per level stores 40.
    _coins = Coins() + coinsPerLevel;
    if (auto* currency = _Core::CurrencyManager::I()) currency->resource = _coins;
    eng::SettingsStore::Main().SetInt(CoinsKey, _coins);
    ShowCoins();

    if (title) {
        title->SetActive(true);
        // Without a target, curves or a juice manager the title still appears, just without its
        // pop.
        if (titlePop.targetTransform && titlePop.juiceCurves && _Core::Utilities::JuiceManager::I()) titlePop.Run();
    }
    Burst();
}

void LevelReward::Burst() {
    if (!_pool || !confettiLayer) return;
    for (int i = 0; i < confettiCount; ++i) {
        eng::SceneObject* piece = _pool->Instantiate(confettiLayer.Get());
        // A pool that hands out no piece ends the burst early; the pieces already launched fly on.
        if (!piece) return;
        piece->GetTransform().SetLocalPosition(eng::Vector3::Zero());
        // A fan upward, wider at the sides, at speeds that spread the pieces over the screen.
        const float angle = eng::Random::Range(-1.1f, 1.1f) + 1.5707964f;
        const float speed = eng::Random::Range(420.0f, 820.0f);
        // The angle stays within 1.1 radians of straight up, so the vertical part is always
        // positive: at least about 0.45 * 420 = 190 points per second, with up to about 0.89 * 820
        // = 731 sideways.
        const eng::Vector2 velocity(std::cos(angle) * speed, std::sin(angle) * speed);
        // Colours repeat in order, so piece 6 takes colour 0 again.
        const eng::Color tint = Palette[static_cast<size_t>(i) % Palette.size()];
        if (auto* confetti = piece->GetComponent<ConfettiPiece>())
            confetti->Launch(velocity, tint, eng::Random::Range(0.0f, 3.14159265f));
    }
}

void LevelReward::ShowCoins() {
    if (coinText) coinText->text = std::to_string(Coins());
}

void LevelReward::Reflect(eng::TypeBuilder<LevelReward>& type) {
    type.Field("confettiTemplate", &LevelReward::confettiTemplate)
        .Field("confettiLayer", &LevelReward::confettiLayer)
        .Field("confettiCount", &LevelReward::confettiCount)
        .Field("title", &LevelReward::title)
        .Field("titlePop", &LevelReward::titlePop)
        .Field("coinText", &LevelReward::coinText)
        .Field("coinsPerLevel", &LevelReward::coinsPerLevel);
}

} // namespace Kestrum
