// What a Mucko symbol needs before it can land, and what its tiers pay.
#pragma once

#include "economy/currency/coin_type.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "progression/poop_shop/active_skill_type.hpp"

#include <string>
#include <variant>

namespace velmora {

struct BoosterDependencyTrait {
    MuckoBoosterType TargetBooster{};
    VELMORA_RECORD(TargetBooster)

    bool IsUnlocked() const;
};

struct SlotMachineDependencyTrait {
    SlotMachineType TargetMachineID = SlotMachineType::Cherry;
    VELMORA_RECORD(TargetMachineID)

    bool IsUnlocked() const;
};

// In data: {"Type": "BoosterDependency", ...} or {"Type": "SlotMachineDependency", ...}.
struct MuckoPrerequisiteTrait {
    std::variant<BoosterDependencyTrait, SlotMachineDependencyTrait> Kind;

    bool IsUnlocked() const;
    void Read(const DataNode& node);
};

struct BoosterPayoutTrait {
    MuckoBoosterType BoosterType{};
    int BoosterAmount = 0;
    VELMORA_RECORD(BoosterType, BoosterAmount)

    void TryToMakePayment() const;
    std::string GetDisplayText() const;
};

struct CosmeticTicketPayoutTrait {
    int TicketAmount = 0;
    VELMORA_RECORD(TicketAmount)

    void TryToMakePayment() const;
    std::string GetDisplayText() const;
};

struct CurrencyPayoutTrait {
    CoinType CurrencyType = CoinType::Gold;
    int Amount = 0;
    SoundRef OnPayoutSound;
    VELMORA_RECORD(CurrencyType, Amount, OnPayoutSound)

    void TryToMakePayment() const;
    std::string GetDisplayText() const;
};

// Free floor machines, as many as still fit.
struct MachinePayoutTrait {
    SlotMachineType MachineType = SlotMachineType::Cherry;
    int Amount = 0;
    VELMORA_RECORD(MachineType, Amount)

    // What a payment now would add to the floor: the amount, cut to the room left under the kind's maximum.
    int CountThatFits() const;
    void TryToMakePayment() const;
    // Tells the count that fits, or that there is no room, so that the machine never shows a prize it cannot pay.
    std::string GetDisplayText() const;
};

// In data: "Type" is "Booster", "CosmeticTicket", "Currency" or "Machine", beside that kind's fields.
struct MuckoPayoutTrait {
    std::variant<BoosterPayoutTrait, CosmeticTicketPayoutTrait, CurrencyPayoutTrait, MachinePayoutTrait> Kind;

    void TryToMakePayment() const;
    std::string GetDisplayText() const;
    void Read(const DataNode& node);
};

} // namespace velmora
