// The autoplay's model of the floor's income, that its choices are made on: what the floor earns, what each offer of
// the shop would add to it, and the offer that pays for itself soonest. It only reads the game.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/upgrades/upgrade_data.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
struct ItemDefinition;
}

namespace velmora::playtest::autoplay {

struct Offer {
    bool IsItem = true;
    int Id = 0;
    Money Price = 0;
    CoinType Currency = CoinType::Gold;
    // Gold a second that it adds, as well as the model can tell.
    double Gain = 0.;
    std::string Name;
    UpgradeGroupType Group = UpgradeGroupType::CherryMachine;
    int MachineKind = 0; // the machine it stands for, 0 for none
};

// "Cherry", as the timeline names a machine kind.
std::string KindName(int machineId);
// Its machine kind, "Gambler", or the rest of its template's name.
std::string ItemName(const ItemDefinition& item);

int GamblerCount();
// Gold a second that the floor's gamblers make; the player's own taps are left out.
double FloorIncome();
// VIP tokens a second that the floor's gamblers mine.
double TokenRate();

// Everything that the shops show and sell now, each with its gain.
std::vector<Offer> Offers();
// The offer of gold that pays for itself soonest, counting the time to save up for it; `skip` passes over those that
// cannot be bought now.
std::optional<Offer> BestOffer(const std::vector<Offer>& offers, const std::function<bool(const Offer&)>& skip);

} // namespace velmora::playtest::autoplay
