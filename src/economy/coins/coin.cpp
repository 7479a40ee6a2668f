/*
 * Takes a coin from the floor to the wallet. Initialize starts each life with a fresh floor flag;
 * a click, or a hover that the cursor upgrades allow, leads to Collect, which credits the
 * currencies, reports the coin and ends in LeaveFloor. Despawn ends there too, without the credit.
 * The floor flag turns true only in Initialize, after the kind is set, so code that has checked
 * the flag may dereference the kind.
 */
#include "economy/coins/coin.hpp"

#include "core/haptics/haptics_manager.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/coins/physics/bouncy_coin_feel.hpp"
#include "economy/coins/physics/coin_floor.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/floor_layers.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/math/random.hpp"
#include "engine/particles/particles.hpp"

#include <cmath>

namespace velmora {

bool IsCollectedByHover(const CoinAssetData& kind, int denominationLevel, int hoverLevel, int poopHoverLevel) {
    if (const auto* single = kind.GetTrait<SingleCurrencyTrait>()) {
        switch (single->TargetCurrency.CoinType) {
        case CoinType::Gold:
            // Each level reaches one denomination further; a value outside the denominations has level -1.
            return hoverLevel >= denominationLevel + 1;
        case CoinType::Poop:
            return poopHoverLevel > 0;
        default:
            return false;
        }
    }
    // A mixed coin follows the poop upgrade alone: with Gold and Poop in it, hoverLevel plays no
    // part, and without Poop hovering never takes it.
    if (const auto* multiple = kind.GetTrait<MultipleCurrencyTrait>())
        return poopHoverLevel > 0 && std::ranges::any_of(multiple->OtherCurrencies, [](const CoinCollectData& entry) {
                   return entry.CoinType == CoinType::Poop;
               });
    return false;
}

std::optional<CursorCollectUpgrades> ReadCursorCollectUpgrades() {
    // Before the catalogue is in, every level and price reads 0, which would sell hover collecting for nothing.
    const UpgradesManager* upgrades = UpgradesManager::TryInstance();
    if (!upgrades || !upgrades->IsInitialized())
        return std::nullopt;
    return CursorCollectUpgrades{
        .HoverToCollect = upgrades->GetCursorUpgradeLevel(CursorUpgradeType::HoverToCollect),
        .HoverToCollectPoop = upgrades->GetCursorUpgradeLevel(CursorUpgradeType::HoverToCollectPoop),
        .HoverToCollectPrice = upgrades->GetCursorUpgradePrice(CursorUpgradeType::HoverToCollect)};
}

bool ShouldOfferTiredOfClicking(std::int64_t totalCollects, bool inTutorial, bool tutorialDone,
                                const CursorCollectUpgrades& upgrades, Money gold) {
    // Gold equal to the price is enough; once hover collecting has a level, the offer stops.
    return totalCollects >= 201 && !inTutorial && !tutorialDone && upgrades.HoverToCollect == 0 &&
           gold >= upgrades.HoverToCollectPrice;
}

void Coin::Initialize(const CoinAssetData& kind) {
    _kind = &kind;
    // A new flag instead of resetting the old one: whoever still holds the flag of the last life
    // goes on reading false.
    _onFloor = std::make_shared<bool>(true);
    _spawnFrame = Time::Frame();
    _spawnTime = Time::Now();
    _collected = false;
    _motion = Object().Get<BouncyCoinFeel>();
    if (_motion)
        _motion->Stop();
}

bool Coin::IsTypeOfCoin(CoinType type) const {
    if (!_kind)
        return false;
    if (const auto* single = _kind->GetTrait<SingleCurrencyTrait>())
        return single->TargetCurrency.CoinType == type;
    if (const auto* multiple = _kind->GetTrait<MultipleCurrencyTrait>())
        return std::ranges::any_of(multiple->OtherCurrencies,
                                   [type](const CoinCollectData& entry) { return entry.CoinType == type; });
    return false;
}

bool Coin::IsMoving() const {
    return _motion && _motion->IsMoving();
}

void Coin::Push(Vec2 velocity) {
    if (_motion)
        _motion->Launch(velocity);
}

// With a Drag of 0.5, a travel of 3 needs a launch speed of 3 * 0.693, about 2.08. Unless Drag
// lies strictly between 0 and 1, the logarithm gives no usable speed and nothing is launched.
void Coin::PushBy(Vec2 travel) {
    // Drag leaves a share of the speed each second, so a glide covers the speed over the log of its inverse.
    if (const float drag = _motion ? _motion->Settings().Drag : 0.f; drag > 0.f && drag < 1.f)
        _motion->Launch(travel * -std::log(drag));
}

Money Coin::MultiplyClamp(Money value, Money multiplier) {
    return SaturatingMultiply(value, multiplier);
}

void Coin::Collect() {
    // The frame of the spawn counts as the coin's first, which has not yet been seen.
    if (!*_onFloor || _collected || Time::Frame() == _spawnFrame)
        return;
    // Set before any crediting, so that a Collect called from within the event below returns at
    // once.
    _collected = true;
    if (_motion)
        _motion->Stop();
    if (const auto* single = _kind->GetTrait<SingleCurrencyTrait>()) {
        Credit(single->TargetCurrency, 0.f);
    } else if (const auto* multiple = _kind->GetTrait<MultipleCurrencyTrait>()) {
        // Each entry gets its own label, shifted sideways by up to 0.5 so that they do not all
        // start at one point.
        for (const CoinCollectData& entry : multiple->OtherCurrencies)
            Credit(entry, 0.5f);
    }
    // Reported while the coin still counts as on the floor; LeaveFloor comes last, since it gives
    // the object back or destroys it.
    CoinsManager::Instance().TryInvokeOnCollectedEvent(*this);
    LeaveFloor();
}

void Coin::Credit(const CoinCollectData& currency, float labelSpread) const {
    CoinsManager& coins = CoinsManager::Instance();
    CurrencyManager& wallet = CurrencyManager::Instance();
    // An amount of 5 with multipliers 3 and 2 becomes 15, then 30; either step stops at the limits
    // of Money.
    const Money skilled = MultiplyClamp(currency.Amount, wallet.GetCollectMultiplier(currency.CoinType));
    // Read before this collect is counted: a bonus stored for n applies to the collect that follows n others.
    const Money amount = MultiplyClamp(skilled, coins.GetCollectionMultiplier(currency.CoinType));
    const float offset = labelSpread > 0.f ? Random::Range(-labelSpread, labelSpread) : 0.f;
    coins.SpawnCollectFeedback(currency.CoinType, amount, Position() + Vec2{offset, 0.f});
    coins.IncrementCoinCollectCount(currency.CoinType);
    wallet.AddCurrency(currency.CoinType, amount, "CoinCollect", "n/a");
}

// A second call, or one after a collect, finds the flag down, so the coin is not recycled twice.
void Coin::Despawn() {
    if (*_onFloor)
        LeaveFloor();
}

void Coin::LeaveFloor() {
    *_onFloor = false;
    if (_motion)
        _motion->Stop();
    // Without a manager there is nobody to take the coin back for reuse.
    if (CoinsManager* manager = CoinsManager::TryInstance())
        manager->Recycle(*this);
    else
        Object().Destroy();
}

void Coin::OnDestroy() {
    // A cheater takes a coin by destroying it; its place on the floor frees up all the same.
    if (CoinsManager* manager = CoinsManager::TryInstance())
        manager->Forget(*this);
    *_onFloor = false;
}

void Coin::OnClicked() {
    // Played even when Collect then refuses the coin.
    if (auto* haptics = HapticsManager::TryInstance())
        haptics->PlayPreset(HapticPreset::LightImpact);
    Collect();
}

void Coin::OnHoverEnter() {
    if (!IsInteractable())
        return;
    const std::optional<CursorCollectUpgrades> upgrades = ReadCursorCollectUpgrades();
    if (!upgrades)
        return;
    const auto* single = _kind->GetTrait<SingleCurrencyTrait>();
    // Only a coin of one currency has a denomination level; IsCollectedByHover does not read the
    // -1 of a mixed one.
    const int level =
        single ? CoinsManager::Instance().GetLevelOfCoin(single->TargetCurrency.CoinType, single->TargetCurrency.Amount)
               : -1;
    if (IsCollectedByHover(*_kind, level, upgrades->HoverToCollect, upgrades->HoverToCollectPoop))
        Collect();
}

SceneObject& BuildCoin(SceneObject& parent) {
    SceneObject& coin = parent.AddChild("Coin");
    // Initialize fetches this component to move the coin; without it, pushes would do nothing.
    coin.Add<BouncyCoinFeel>(CoinFloor().Motion);
    coin.Add<Coin>();
    // What the cursor and the collectors find a coin by.
    coin.Add<CircleCollider>(0.3f, Vec2{}, kCoinLayer);
    return coin;
}

} // namespace velmora
