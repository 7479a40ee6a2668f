#include "economy/outcomes/floor_answers.hpp"

#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/stats/stats_manager.hpp"

namespace velmora {

FloorAnswers FloorAnswers::Game() {
    FloorAnswers answers;
    answers.TotalSpins = [] {
        std::int64_t total = 0;
        for (const auto& [type, spins] : StatsManager::Instance().StatsData().TotalSpinsPerMachineType.Value())
            total += spins;
        return total;
    };
    // JOIN CurrencyManager::GetVipTokenResourceFromMachine and GetVipTokenCapacityForMachine. Until then every store
    // reads as empty with no room, which is full: no mega jackpot is drawn or paid.
    answers.VipTokensMined = [](int) { return Money{0}; };
    answers.VipTokenCapacity = [](int) { return Money{0}; };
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
        CurrencyManager::Instance().AddCurrency(type, amount, "PassiveIncome", "n/a");
    };
    // JOIN HudManager::ShowPassiveIncome with a PassiveIncomeData of the amount and the currency's icon.
    answers.ShowPassiveIncome = [](CoinType, Money) {};
    return answers;
}

} // namespace velmora
