#include "economy/machines/machine_economy.hpp"

#include "core/states/state_manager.hpp"
#include "economy/machines/machine_catalog.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"

namespace velmora {
namespace {

// The floor's own. The managers it should ask are being built beside the machines; each call that waits for one
// is marked JOIN and does the least that keeps a spin honest in the meantime.
class FloorMachineEconomy final : public MachineEconomy {
public:
    bool IsGameBased() const override { return StateManager::Instance().IsCurrentStateGameBased(); }

    // JOIN StatsManager::IncrementTotalSpinsForMachineType(type, 1)
    void CountSpin(int) override {}
    // JOIN StatsManager::IncrementTotalJackpotForMachine(type, 1)
    void CountJackpot(int) override {}
    // JOIN StatsManager::IncrementTotalMegaJackpotForMachineType(type, 1)
    void CountMegaJackpot(int) override {}

    SlotOutcomeType DrawOutcome(int machineId, const OutcomeChanceIncreasers& increasers) override {
        return RngManager::Instance().SpinMachine(machineId, &increasers);
    }
    Money PayoutFor(int machineId, SlotOutcomeType outcome) const override {
        return PayoutManager::Instance().GetPayoutFor(machineId, outcome);
    }
    // JOIN GameDifficultyManager::GetCurrentDifficultyGroupData().ReelSpinDurationMultiplier
    float SpinDurationMultiplier() const override { return 1.f; }
    // JOIN CoinsManager::SprayCoins(type, amount, origin, spray)
    void SprayCoins(CoinType, Money, Vec2, const CoinSprayData&) override {}
    // JOIN CurrencyManager::AddVipTokenResourceToMachine, GetVipTokenResourceFromMachine and
    // GetVipTokenCapacityForMachine
    void AddVipTokens(int, Money) override {}
    Money VipTokenResource(int) const override { return 0; }
    Money VipTokenCapacity(int) const override { return 0; }

    // JOIN UpgradesManager::GetCursorUpgradeLevel(CursorUpgradeType::HoverToSpin) and OnUpgradePurchased
    int HoverToSpinLevel() const override { return 0; }
    Subscription OnUpgradePurchased(std::function<void()>) override { return {}; }
    // JOIN PoopShopManager::GetCurrentSpeedBoostMultiplier
    float SpeedBoostMultiplier() const override { return 1.f; }
    bool IsFrenzyActive() const override { return RngManager::Instance().IsFrenzyActiveNow(); }
    bool IsDoubleBetActive() const override { return PayoutManager::Instance().IsDoubleBetActiveNow(); }

    // JOIN ItemsManager::SpawnItemByID(machineId, count), whose OnItemSpawned and OnItemStackSizeChanged the
    // registry then hears. Until then the machines come straight from their templates and the machines still standing
    // stand in for the item's stack size.
    void SpawnMachines(SlotMachinesManager& registry, int machineId, int count) override {
        const SlotMachineConfig* config = MachineCatalog::Current().Find(machineId);
        if (!config)
            return;
        for (int i = 0; i < count; ++i) {
            SceneObject& machine = Instantiate(config->Template, &registry.MachineParent());
            registry.OnItemSpawned(machine, machineId);
            registry.OnUpdateData(machineId, registry.GetMachineCountByID(machineId));
        }
    }
    // JOIN ItemsManager::DecrementStackSizeForItem(machineId, 1)
    void ReleaseMachine(SlotMachinesManager& registry, int machineId) override {
        registry.OnUpdateData(machineId, registry.GetMachineCountByID(machineId));
    }
};

FloorMachineEconomy gFloorEconomy;
MachineEconomy* gCurrent = &gFloorEconomy;

} // namespace

MachineEconomy& MachineEconomy::Current() {
    return *gCurrent;
}

ScopedMachineEconomy::ScopedMachineEconomy(MachineEconomy& economy) : _previous(gCurrent) {
    gCurrent = &economy;
}

ScopedMachineEconomy::~ScopedMachineEconomy() {
    gCurrent = _previous;
}

} // namespace velmora
