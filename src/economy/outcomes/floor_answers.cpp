/*
 * Wires the questions in FloorAnswers to the running game's managers. Game fills each slot with a
 * small function that forwards to one manager, so the code that draws outcomes and pays out needs
 * only the struct. Most slots read a value; three act instead, by lighting up machines, crediting
 * currency or showing income on the HUD.
 */
#include "economy/outcomes/floor_answers.hpp"

#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "hud/root/hud_manager.hpp" // the floor answers, wired here, show passive income

#include <fmt/format.h>

namespace velmora {

// The enum's name is part of the address, so renaming a CoinType value changes which sprite is
// asked for.
std::string CurrencyIconAddress(CoinType type) {
    return fmt::format("icons/{}_Icon", EnumName(type));
}

// The functions capture nothing and look their manager up on each call. The struct can therefore
// be built before the managers exist, but they must exist by the time a slot is called.
FloorAnswers FloorAnswers::Game() {
    FloorAnswers answers;
    answers.TotalSpins = [] { return StatsManager::Instance().GetTotalSpins(); };
    answers.VipTokensMined = [](int id) { return CurrencyManager::Instance().GetVipTokenResourceFromMachine(id); };
    answers.VipTokenCapacity = [](int id) { return CurrencyManager::Instance().GetVipTokenCapacityForMachine(id); };
    answers.UpgradeLevel = [](int id, SlotMachineUpgradeType type) {
        return UpgradesManager::Instance().GetCurrentLevelForSlotMachineUpgrade(id, type);
    };
    answers.UpgradeValue = [](int id, SlotMachineUpgradeType type) {
        return UpgradesManager::Instance().GetCurrentValueForSlotMachineUpgrade(id, type);
    };
    answers.UpgradeValueAtStack = [](int id, SlotMachineUpgradeType type, int stackSize) {
        const SlotMachineUpgradeData* upgrade = UpgradesManager::Instance().GetMachineUpgradeData(id, type);
        // A machine without that upgrade answers 0 rather than failing.
        return upgrade ? upgrade->GetValueForStackSize(stackSize) : 0.f;
    };
    answers.Difficulty = [] { return GameDifficultyManager::Instance().GetCurrentDifficultyGroupData(); };
    answers.SpawnedMachineCount = [] {
        // The length of the list, so a handle that has gone empty still counts until the list
        // drops it.
        return static_cast<int>(SlotMachinesManager::Instance().SpawnedMachines().size());
    };
    // Reaches only the machines listed at the time of the call.
    answers.ShowDoubleBetOnMachines = [](bool active) {
        for (const Handle<SlotMachine>& machine : SlotMachinesManager::Instance().SpawnedMachines())
            if (machine)
                machine->SetDoubleBetBoosterActive(active);
    };
    answers.IsGameBasedState = [] { return StateManager::Instance().IsCurrentStateGameBased(); };
    answers.Balance = [](CoinType type) { return CurrencyManager::Instance().GetCurrencyAmount(type); };
    answers.CreditPassiveIncome = [](CoinType type, Money amount) {
        CurrencyManager::Instance().AddCurrency(type, amount, "PassiveIncome", "n/a", true);
    };
    answers.ShowPassiveIncome = [](CoinType type, Money amount) {
        HudManager::Instance().ShowPassiveIncome({.Amount = amount, .Icon = CurrencyIconAddress(type)});
    };
    return answers;
}

} // namespace velmora
