/*
 * Looks for coins around the gambler at a fixed interval and has the suitable ones collected. Each
 * scan asks physics for the coin layer's colliders in a circle, keeps a limited number of them and
 * examines those that the previous scan did not hold. The upgrade level, cached at the start and
 * refreshed after each purchase, both switches the scanning on and limits how valuable a coin may
 * be.
 */
#include "characters/gamblers/gambler_coin_collector.hpp"

#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/floor_layers.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/math/random.hpp"
#include "engine/physics/physics.hpp"

#include <algorithm>

namespace velmora {

GamblerAutoCoinCollector::GamblerAutoCoinCollector(SceneObject& object, float radius, float scanInterval)
    : Component(object), _radius(radius), _scanInterval(scanInterval) {
    _scanBuffer.reserve(64);
    _currentColliders.reserve(MaxCollidersPerScan);
    _previousColliders.reserve(MaxCollidersPerScan);
    // A random phase, so that the gamblers' scans do not all fall on one frame.
    _nextScanTime = Time::Now() + Random::Range(0.f, _scanInterval);
    RefreshCachedUpgradeLevel();
    if (UpgradesManager* upgrades = UpgradesManager::TryInstance())
        Listen(upgrades->OnUpgradePurchased, [this](const BaseUpgradeData*, int) { RefreshCachedUpgradeLevel(); });
}

void GamblerAutoCoinCollector::SetCollecting(bool isCollecting) {
    _isCollecting = isCollecting;
    // Forgetting the last scan makes the coins in the circle count as new when collecting starts
    // again.
    if (!isCollecting)
        _previousColliders.clear();
}

void GamblerAutoCoinCollector::RefreshCachedUpgradeLevel() {
    const UpgradesManager* upgrades = UpgradesManager::TryInstance();
    _cachedUpgradeLevel = upgrades ? upgrades->GetGamblerUpgradeLevel(GamblerUpgradeType::AutoCoinCollectorUnlock) : 0;
    SetCollecting(_cachedUpgradeLevel > 0);
}

void GamblerAutoCoinCollector::Update() {
    if (!_isCollecting || Time::Now() < _nextScanTime)
        return;
    _nextScanTime = Time::Now() + _scanInterval;
    Scan();
}

void GamblerAutoCoinCollector::Scan() {
    ++_scans;
    Physics::Current().OverlapCircle(Position(), _radius, kCoinLayer, _scanBuffer);
    if (_scanBuffer.size() > MaxCollidersPerScan)
        _scanBuffer.resize(MaxCollidersPerScan);
    _currentColliders.clear();
    for (Collider*& slot : _scanBuffer) {
        Collider* collider = std::exchange(slot, nullptr);
        // Empty slots and repeats are dropped, so one scan examines a collider once at most.
        if (!collider || std::ranges::find(_currentColliders, collider) != _currentColliders.end())
            continue;
        _currentColliders.push_back(collider);
        if (std::ranges::find(_previousColliders, collider) == _previousColliders.end())
            Examine(*collider);
    }
    _scanBuffer.clear();
    // The swap keeps both buffers' storage. The previous list is only compared by address, so it
    // may hold colliders that no longer exist.
    std::swap(_currentColliders, _previousColliders);
}

void GamblerAutoCoinCollector::Examine(Collider& collider) {
    if (_isSleeping)
        return;
    Coin* coin = collider.Object().GetInParents<Coin>();
    if (!coin || !coin->IsInteractable())
        return;
    const auto* single = coin->CoinData().GetTrait<SingleCurrencyTrait>();
    if (!single || single->TargetCurrency.CoinType != CoinType::Gold)
        return;
    const CoinsManager* coins = CoinsManager::TryInstance();
    if (!coins)
        return;
    const int level = coins->GetLevelOfCoin(CoinType::Gold, single->TargetCurrency.Amount);
    // Upgrade level 1 takes coins of level 0, and level 3 takes those of levels 0 to 2. A negative
    // coin level is refused whatever the upgrade.
    if (level >= 0 && _cachedUpgradeLevel >= level + 1)
        coin->Collect();
}

} // namespace velmora
