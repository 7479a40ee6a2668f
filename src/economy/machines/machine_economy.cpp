/*
 * Answers what the slot machines ask of the floor by passing each question on to the manager that
 * knows it, and decides which economy they talk to. The floor's own object holds no state; the
 * managers do. Callers fetch the economy through MachineEconomy::Current, which reads one global
 * pointer, and ScopedMachineEconomy swaps that pointer for the length of its life.
 */
#include "economy/machines/machine_economy.hpp"

#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp" // the machine meets its skills here

namespace velmora {
namespace {

// The floor's own: the managers of the floor economy.
class FloorMachineEconomy final : public MachineEconomy {
public:
    bool IsGameBased() const override { return StateManager::Instance().IsCurrentStateGameBased(); }
    bool IsLessonOpen() const override { return StateManager::Instance().IsCurrentState<TutorialState>(); }

    void CountSpin(int machineId) override {
        // The cast relies on machine ids and SlotMachineType sharing their numbers.
        StatsManager::Instance().IncrementTotalSpinsForMachineType(static_cast<SlotMachineType>(machineId), 1);
    }
    std::int64_t SpinsCounted() const override { return StatsManager::Instance().GetTotalSpins(); }
    void CountJackpot(int machineId) override {
        StatsManager::Instance().IncrementTotalJackpotForMachine(static_cast<SlotMachineType>(machineId), 1);
    }
    void CountMegaJackpot(int machineId) override {
        StatsManager::Instance().IncrementTotalMegaJackpotForMachineType(static_cast<SlotMachineType>(machineId), 1);
    }

    SlotOutcomeType DrawOutcome(int machineId, const OutcomeChanceIncreasers& increasers) override {
        return RngManager::Instance().SpinMachine(machineId, &increasers);
    }
    Money PayoutFor(int machineId, SlotOutcomeType outcome) const override {
        return PayoutManager::Instance().GetPayoutFor(machineId, outcome);
    }
    float SpinDurationMultiplier() const override {
        return GameDifficultyManager::Instance().GetCurrentDifficultyGroupData().ReelSpinDurationMultiplier;
    }
    void SprayCoins(CoinType type, Money amount, Vec2 origin, const CoinSprayData& spray) override {
        CoinsManager::Instance().SprayCoins(type, amount, origin, spray);
    }
    void AddVipTokens(int machineId, Money amount) override {
        CurrencyManager::Instance().AddVipTokenResourceToMachine(machineId, amount);
    }
    Money VipTokenResource(int machineId) const override {
        return CurrencyManager::Instance().GetVipTokenResourceFromMachine(machineId);
    }
    Money VipTokenCapacity(int machineId) const override {
        return CurrencyManager::Instance().GetVipTokenCapacityForMachine(machineId);
    }

    int HoverToSpinLevel() const override {
        return UpgradesManager::Instance().GetCursorUpgradeLevel(CursorUpgradeType::HoverToSpin);
    }
    // The purchased upgrade and its level are dropped, so the callback runs for every purchase and
    // has to look up for itself what changed. The caller keeps the Subscription; SlotMachine
    // resets its own in Dispose, as its callback captures this.
    Subscription OnUpgradePurchased(std::function<void()> callback) override {
        return UpgradesManager::Instance().OnUpgradePurchased.Subscribe(
            [callback = std::move(callback)](const BaseUpgradeData*, int) { callback(); });
    }
    // Without a shop the answer is 1, which SlotMachine::SetSpeedBoosterActive takes as no boost.
    float SpeedBoostMultiplier() const override {
        const PoopShopManager* shop = PoopShopManager::TryInstance();
        return shop ? shop->GetCurrentSpeedBoostMultiplier() : 1.f;
    }
    bool IsFrenzyActive() const override { return RngManager::Instance().IsFrenzyActiveNow(); }
    bool IsDoubleBetActive() const override { return PayoutManager::Instance().IsDoubleBetActiveNow(); }

    // The item manager announces each machine, which the registry adopts, and then its new count.
    void SpawnMachines(SlotMachinesManager&, int machineId, int count) override {
        ItemsManager::Instance().SpawnItemByID(machineId, count);
    }
    // A machine may be disposed of after the item manager is gone, and then there is no stack to
    // lower.
    void ReleaseMachine(SlotMachinesManager&, int machineId) override {
        if (ItemsManager* items = ItemsManager::TryInstance())
            items->DecrementStackSizeForItem(machineId, 1);
    }
    int MaxOnFloor(int machineId) const override { return ItemsManager::Instance().GetMaxStackSizeForItem(machineId); }
};

FloorMachineEconomy gFloorEconomy;
// Starts on the floor's own economy and is never null, so Current can hand out a reference without
// a check.
MachineEconomy* gCurrent = &gFloorEconomy;

} // namespace

MachineEconomy& MachineEconomy::Current() {
    return *gCurrent;
}

// Keeps only the economy's address, so the economy has to outlive this object.
ScopedMachineEconomy::ScopedMachineEconomy(MachineEconomy& economy) : _previous(gCurrent) {
    gCurrent = &economy;
}

// Puts back whatever was in place before, not necessarily the floor's own, so nested scopes work
// as long as the last one made is the first destroyed.
ScopedMachineEconomy::~ScopedMachineEconomy() {
    gCurrent = _previous;
}

} // namespace velmora
