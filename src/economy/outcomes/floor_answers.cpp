#include "economy/outcomes/floor_answers.hpp"

#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/stats/stats_manager.hpp"

namespace velmora {

FloorAnswers FloorAnswers::Game() {
    FloorAnswers answers;
    answers.TotalSpins = [] { return StatsManager::Instance().GetTotalSpins(); };
    answers.VipTokensMined = [](int id) { return CurrencyManager::Instance().GetVipTokenResourceFromMachine(id); };
    answers.VipTokenCapacity = [](int id) { return CurrencyManager::Instance().GetVipTokenCapacityForMachine(id); };
    // JOIN UpgradesManager::GetCurrentLevelForSlotMachineUpgrade, GetCurrentValueForSlotMachineUpgrade and
    // GetMachineUpgradeData(...)->GetValueForStackSize. Until then no machine upgrade is owned.
    answers.UpgradeLevel = [](int, SlotMachineUpgradeType) { return 0; };
    answers.UpgradeValue = [](int, SlotMachineUpgradeType) { return 0.f; };
    answers.UpgradeValueAtStack = [](int, SlotMachineUpgradeType, int) { return 0.f; };
    answers.Difficulty = [] { return GameDifficultyManager::Instance().GetCurrentDifficultyGroupData(); };
    // JOIN SlotMachinesManager::SpawnedMachines().size(), and SlotMachine::SetDoubleBetBoosterActive on each of them
    // in that order. Until then no machine-count bonus applies and the machines show no double bet.
    answers.SpawnedMachineCount = [] { return 0; };
    answers.ShowDoubleBetOnMachines = [](bool) {};
    answers.IsGameBasedState = [] { return StateManager::Instance().IsCurrentStateGameBased(); };
    answers.Balance = [](CoinType type) { return CurrencyManager::Instance().GetCurrencyAmount(type); };
    answers.CreditPassiveIncome = [](CoinType type, Money amount) {
        CurrencyManager::Instance().AddCurrency(type, amount, "PassiveIncome", "n/a", true);
    };
    // JOIN HudManager::ShowPassiveIncome with a PassiveIncomeData of the amount and the currency's icon.
    answers.ShowPassiveIncome = [](CoinType, Money) {};
    return answers;
}

} // namespace velmora
