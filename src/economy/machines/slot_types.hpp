// The kinds of floor machine and what a spin can come to.
#pragma once

#include "engine/base/ordered_map.hpp"

namespace velmora {

// A kind's value is also its machine id and its id in the item catalogue, where 4 is the gambler.
enum class SlotMachineType { Cherry = 1, Bell = 2, Diamond = 3, Clover = 5, Dice = 6, Dragon = 7 };

enum class SlotOutcomeType { Nothing = 0, PoopCoin = 1, NormalPayout = 2, Jackpot = 3, MegaJackpot = 4 };

enum class SlotMachineMode { Default = 0, Remodelling = 1 };

// Weight lent to outcomes, on top of a machine's own table.
using OutcomeChanceIncreasers = OrderedMap<SlotOutcomeType, float>;

constexpr int MachineId(SlotMachineType type) {
    return static_cast<int>(type);
}

// A kind's rank from 1 (Cherry) to 6 (Dragon), which upgrade levels unlock one by one.
constexpr int MachineOrder(int machineId) {
    return machineId > MachineId(SlotMachineType::Diamond) ? machineId - 1 : machineId;
}

} // namespace velmora
