// What the outcome draw and the payouts ask of the managers around them, in one place, so that a test can answer
// in their stead.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/upgrades/upgrade_data.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace velmora {

struct FloorAnswers {
    // Over every kind of machine; a spin counts itself before it draws.
    std::function<std::int64_t()> TotalSpins;
    std::function<Money(int machineId)> VipTokensMined;
    std::function<Money(int machineId)> VipTokenCapacity;
    std::function<int(int machineId, SlotMachineUpgradeType)> UpgradeLevel;
    std::function<float(int machineId, SlotMachineUpgradeType)> UpgradeValue;
    std::function<float(int machineId, SlotMachineUpgradeType, int stackSize)> UpgradeValueAtStack;
    std::function<GameDifficultyGroupData()> Difficulty;
    std::function<int()> SpawnedMachineCount;
    std::function<void(bool active)> ShowDoubleBetOnMachines;
    std::function<bool()> IsGameBasedState;
    std::function<Money(CoinType)> Balance;
    std::function<void(CoinType, Money)> CreditPassiveIncome;
    std::function<void(CoinType, Money)> ShowPassiveIncome;

    // The running game's managers.
    static FloorAnswers Game();

    // No tokens and no capacity count as full, so a kind without a store never draws a mega jackpot.
    bool IsVipStoreFull(int machineId) const { return VipTokensMined(machineId) >= VipTokenCapacity(machineId); }
};

// The sprite that stands for a currency where an amount of it pops up.
std::string CurrencyIconAddress(CoinType type);

} // namespace velmora
