/*
 * Estimates gold per second from outcome weights, payouts and spin times, then values a purchase
 * by working the income out again with that purchase added. One machine's rate feeds a model that
 * seats gamblers at the best-paying machines first; the gain of an offer is the difference between
 * two such runs, or a rough fraction where the model has no price for it. The offers are then
 * ranked by how soon they pay back. Nothing is cached here: the functions read the game's managers
 * afresh, so results from different moments should not be mixed.
 */
#include "playtest/autoplay_income.hpp"

#include "characters/gamblers/gambler_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/machine_catalog.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/names.hpp"
#include "playtest/autoplay_screen.hpp"

#include <fmt/format.h>
#include <limits>
#include <map>
#include <set>

namespace velmora::playtest::autoplay {
namespace {

// What a gambler does between spins (walking, sitting down, sleeping) stretches each spin by about this much.
constexpr double kGamblerCycleSeconds = 2.5;

// Seconds a gambler takes for one spin of the machine, on the current difficulty, with what he does between spins.
double SpinCycleSeconds(const SlotMachineConfig& config) {
    // Without a difficulty manager the multiplier is 1. The fixed pause is added after the
    // multiplication, so a faster reel shortens just its own part: a 2 s spin takes 4.5 s in all,
    // and at a multiplier of 0.5 it takes 3.5 s.
    const GameDifficultyManager* difficulty = GameDifficultyManager::TryInstance();
    return config.SpinDuration *
               (difficulty ? difficulty->GetCurrentDifficultyGroupData().ReelSpinDurationMultiplier : 1.f) +
           kGamblerCycleSeconds;
}

// Relies on a machine's item having the same id as the machine itself. 0 stands for "not a
// machine", and callers test the result as a condition, so no machine may use id 0.
int MachineOfItem(int itemId) {
    for (const SlotMachineConfig& machine : MachineCatalog::Current().Machines)
        if (machine.Id == itemId)
            return machine.Id;
    return 0;
}

// Read in both directions, by machine and by upgrade. A machine with no row here, such as 1 or 4,
// counts as open to gamblers from the start, so a new machine that needs an unlock must get its
// row.
constexpr std::pair<int, GamblerUpgradeType> kMachineUnlocks[] = {
    {2, GamblerUpgradeType::BellSlotMachineUnlock},   {3, GamblerUpgradeType::DiamondSlotMachineUnlock},
    {5, GamblerUpgradeType::CloverSlotMachineUnlock}, {6, GamblerUpgradeType::JokerSlotMachineUnlock},
    {7, GamblerUpgradeType::WildSlotMachineUnlock},
};

// Nothing means that the machine needs no unlock, not that it is unknown.
std::optional<GamblerUpgradeType> UnlockFor(int machineId) {
    for (const auto& [machine, unlock] : kMachineUnlocks)
        if (machine == machineId)
            return unlock;
    return std::nullopt;
}

// 0 when the upgrade opens no machine, which Offers uses to tell unlocks from other gambler
// upgrades.
int MachineUnlockedBy(GamblerUpgradeType type) {
    for (const auto& [machine, unlock] : kMachineUnlocks)
        if (unlock == type)
            return machine;
    return 0;
}

// Gold a second that one machine pays while a gambler plays it.
double MachineRate(int machineId) {
    // A machine that lacks either its outcome table or its catalogue entry is worth 0 rather than
    // stopping the estimate.
    const std::optional<SlotMachineRngData> table = RngManager::Instance().GetRngData(machineId);
    const SlotMachineConfig* config = MachineCatalog::Current().Find(machineId);
    if (!table || !config)
        return 0.;
    PayoutManager& payouts = PayoutManager::Instance();
    double weights = 0., gold = 0.;
    for (const SlotOutcomeData& outcome : table->PossibleOutcomes) {
        // Every outcome adds to the total weight, also those that pay no gold, so that losing
        // spins thin out the average. With weights 80 for nothing, 18 for a payout of 10 and 2 for
        // a jackpot of 100, a spin is worth (180 + 200) / 100 = 3.8 gold, or about 0.84 a second
        // over a 4.5 s cycle.
        weights += outcome.Weight;
        if (outcome.OutcomeType == SlotOutcomeType::NormalPayout || outcome.OutcomeType == SlotOutcomeType::Jackpot)
            gold += outcome.Weight * static_cast<double>(payouts.GetPayoutFor(machineId, outcome.OutcomeType));
    }
    // An empty table leaves the weights at 0, and the test keeps that from becoming a division by
    // zero.
    return weights > 0. ? gold / weights / SpinCycleSeconds(*config) : 0.;
}

bool GamblersPlay(int machineId) {
    const std::optional<GamblerUpgradeType> unlock = UnlockFor(machineId);
    return !unlock || UpgradesManager::Instance().GetGamblerUpgradeLevel(*unlock) > 0;
}

std::map<int, int> MachineCounts() {
    std::map<int, int> counts;
    // Empty handles are passed over; the rest are grouped by base id, so copies of one kind share
    // an entry.
    for (const Handle<SlotMachine>& machine : SlotMachinesManager::Instance().SpawnedMachines())
        if (machine)
            counts[machine->GetMachineBaseID()] += 1;
    return counts;
}

// Answers both "what does the floor make" and "what would it make if": callers pass a changed
// machine map, one more gambler, or kinds in `extraUnlocked` that are treated as open without
// touching the game.
double Income(const std::map<int, int>& machines, int gamblers, const std::set<int>& extraUnlocked = {}) {
    // Gamblers sit at the machines they may play.
    std::vector<double> rates;
    for (const auto& [machine, count] : machines)
        if (GamblersPlay(machine) || extraUnlocked.contains(machine))
            rates.insert(rates.end(), static_cast<std::size_t>(count), MachineRate(machine));
    // Best rates first, so the gamblers are assumed to take the best machines. With rates 3, 1, 1
    // and two gamblers the income is 4, and the third machine adds nothing.
    std::ranges::sort(rates, std::greater<>());
    double income = 0.;
    // `gamblers` must not be negative, since the cast would turn it into a huge number and seat
    // somebody at every machine.
    for (std::size_t index = 0; index < rates.size() && index < static_cast<std::size_t>(gamblers); ++index)
        income += rates[index];
    return income;
}

// Each kind of upgrade lifts its machines' take by roughly this fraction.
double Lift(const SlotMachineUpgradeData& machine, int level) {
    // Compares the value at this level with the next one, so `level` has to be below the upgrade's
    // maximum; Offers filters on that before it calls.
    const float now = machine.GetValueForStackSize(level);
    const float next = machine.GetValueForStackSize(level + 1);
    switch (machine.UpgradeType) {
    case SlotMachineUpgradeType::BaseRewardPaymentIncrease:
    case SlotMachineUpgradeType::JackpotRewardIncrease: {
        // The upgrade's value is an amount of gold, so it is set against the payout that it raises
        // to make a fraction. A payout of 0 gives no lift instead of a division by zero.
        const Money base = PayoutManager::Instance().GetPayoutFor(
            machine.TargetSlotMachineID, machine.UpgradeType == SlotMachineUpgradeType::JackpotRewardIncrease
                                             ? SlotOutcomeType::Jackpot
                                             : SlotOutcomeType::NormalPayout);
        return base > 0 ? 0.6 * next / static_cast<double>(base) : 0.;
    }
    case SlotMachineUpgradeType::NothingResultChanceDecrease:
        // At level 0 nothing has been bought, so 1 stands in for the current multiplier. A first
        // level of 0.9 gives 0.4 * (1 - 0.9) = 0.04; a value that does not fall gives 0.
        return 0.4 * std::max(0.f, (level == 0 ? 1.f : now) - next);
    case SlotMachineUpgradeType::JackpotChanceIncrease:
        // The same start from 1, here for a multiplier that grows, and measured against the
        // present value: going from 1.5 to 2 gives 0.3 * 0.5 / 1.5 = 0.1. The lower bound of 1
        // keeps the divisor away from 0.
        return 0.3 * std::max(0.f, next - (level == 0 ? 1.f : now)) / std::max(now, 1.f);
    default:
        return 0.05;
    }
}

} // namespace

std::string KindName(int machineId) {
    const SlotMachineConfig* config = MachineCatalog::Current().Find(machineId);
    std::string name = config ? config->Kind : fmt::format("machine {}", machineId);
    // Also applies to the fallback, so an unknown id 9 reads "Machine 9". The cast to unsigned
    // char matters because toupper is undefined for negative characters.
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string ItemName(const ItemDefinition& item) {
    if (const int machine = MachineOfItem(item.DatabaseID))
        return KindName(machine);
    if (item.TemplateReference == "Gambler.Default")
        return "Gambler";
    // Drops the part up to the first dot. Without a dot, find gives npos, and npos + 1 wraps to 0,
    // so the whole name is kept.
    return item.TemplateReference.substr(item.TemplateReference.find('.') + 1);
}

int GamblerCount() {
    const auto& spawned = GamblerManager::Instance().SpawnedGamblers();
    return static_cast<int>(std::ranges::count_if(spawned, [](const auto& gambler) { return bool(gambler); }));
}

double FloorIncome() {
    return Income(MachineCounts(), GamblerCount());
}

// Adds up what the machines would mine if all the playable ones were busy, then scales that by the
// share of them that the gamblers can fill. Unlike Income it takes an average over the machines
// instead of seating the best first. Reboots::Wanted uses the result to judge how long the VIP
// stores need to fill.
double TokenRate() {
    // Read off the table: asking the payouts would draw on the game's own chance.
    const auto& paid = LoadData<SlotMachinePayoutTable>("economy/payouts").Machines;
    double rate = 0.;
    int played = 0;
    for (const auto& [machine, count] : MachineCounts()) {
        const std::optional<SlotMachineRngData> table = RngManager::Instance().GetRngData(machine);
        const SlotMachineConfig* config = MachineCatalog::Current().Find(machine);
        if (!table || !config || !GamblersPlay(machine))
            continue;
        double weights = 0., mega = 0.;
        for (const SlotOutcomeData& outcome : table->PossibleOutcomes) {
            weights += outcome.Weight;
            if (outcome.OutcomeType == SlotOutcomeType::MegaJackpot)
                mega += outcome.Weight;
        }
        // A machine without a payout row is taken to give one token for a mega jackpot.
        const auto row = std::ranges::find(paid, machine, &SlotMachinePayoutData::TargetMachineId);
        const double tokens = row == paid.end() ? 1. : static_cast<double>(row->BaseMegaJackpotPayout);
        if (weights > 0.)
            rate += count * mega / weights * tokens / SpinCycleSeconds(*config);
        // Counts playable machines for the scaling below: 4 gamblers on 8 machines halve the rate,
        // while spare gamblers do not raise it above the full one.
        played += count;
    }
    // Machines beyond the gamblers stand idle.
    return played > 0 ? rate * std::min(1., static_cast<double>(GamblerCount()) / played) : 0.;
}

std::vector<Offer> Offers() {
    const ItemsManager& items = ItemsManager::Instance();
    const UpgradesManager& upgrades = UpgradesManager::Instance();
    const std::map<int, int> machines = MachineCounts();
    const int gamblers = GamblerCount();
    const double income = Income(machines, gamblers);
    // What an upgrade that the model cannot price is worth: a small share of what the floor makes.
    const double modest = std::max(income * 0.04, 0.05);
    std::vector<Offer> offers;

    for (const ItemDefinition& item : items.ItemDefinitions()) {
        // Leaves out what the shop hides, has locked, or has sold up to its maximum stack.
        if (!items.IsItemVisible(item.DatabaseID) || items.IsItemLocked(item.DatabaseID) ||
            items.GetCurrentStackSizeForItem(item.DatabaseID) >= items.GetMaxStackSizeForItem(item.DatabaseID))
            continue;
        // Currency is not set, so items keep the default of gold, which BestOffer requires.
        Offer offer{.IsItem = true,
                    .Id = item.DatabaseID,
                    .Price = items.GetCurrentPriceForItem(item.DatabaseID),
                    .Name = ItemName(item)};
        if (const int machine = MachineOfItem(item.DatabaseID)) {
            offer.MachineKind = machine;
            // A copy, so that the trial purchase does not leak into the offers that follow.
            std::map<int, int> more = machines;
            more[machine] += 1;
            std::set<int> unlocked;
            // A kind that the gamblers do not play yet is worth its unlock as well.
            if (!GamblersPlay(machine))
                unlocked.insert(machine);
            // A machine nobody sits at pays once a gambler comes for it: half its take stands for that.
            offer.Gain = std::max(Income(more, gamblers, unlocked) - income,
                                  0.5 * (Income(more, gamblers + 1, unlocked) - income));
        } else if (item.TemplateReference == "Gambler.Default") {
            // With a machine free, the new gambler is worth the best idle one. With none free the
            // first term is 0, so half the take of an extra machine 1 stands in; that kind needs
            // no unlock, so it can be used at any stage.
            std::map<int, int> more = machines;
            more[1] += 1;
            offer.Gain = std::max(Income(machines, gamblers + 1) - income, 0.5 * (Income(more, gamblers + 1) - income));
        } else {
            // At an income of 10 this is 0.4. On a floor that earns nothing it is 0.05, which
            // keeps the gain above 0 so that BestOffer does not discard the offer.
            offer.Gain = modest;
        }
        offers.push_back(offer);
    }

    for (const BaseUpgradeData* upgrade : upgrades.GetAvailableUpgrades()) {
        const int id = upgrade->DatabaseID;
        const int level = upgrades.GetLevelByDatabaseId(id);
        if (level >= upgrade->MaxStackSize || upgrades.IsUpgradeLocked(id) || upgrades.IsUpgradeUnknown(id))
            continue;
        const Money full = upgrade->GetPriceForStackSize(level);
        // The discount is a percentage: a full price of 200 at 15 becomes 200 - 200 * 15 / 100 =
        // 170.
        Offer offer{.IsItem = false,
                    .Id = id,
                    .Price = full - full * upgrades.GetDiscountForUpgrade(id) / 100,
                    .Currency = upgrade->CoinType,
                    .Name = fmt::format("upgrade {}", id),
                    .Group = upgrade->UpgradeGroupType};
        // Stands for upgrades that match none of the casts below.
        offer.Gain = modest;
        if (const auto* machine = dynamic_cast<const SlotMachineUpgradeData*>(upgrade)) {
            const int kind = machine->TargetSlotMachineID;
            const int count = machines.contains(kind) ? machines.at(kind) : 0;
            // The part of the income that this kind accounts for. At a rate of 2 with 3 machines
            // and an income of 10 it is 0.6, and a lift of 0.05 then gains 10 * 0.6 * 0.05 = 0.3.
            // It is 0 when gamblers do not play the kind yet, so improving a locked machine is
            // never preferred to unlocking it.
            const double share = income > 0. && GamblersPlay(kind) ? MachineRate(kind) * count / income : 0.;
            offer.MachineKind = kind;
            offer.Name = fmt::format("{} {}", KindName(kind), EnumName(machine->UpgradeType));
            offer.Gain = income * share * Lift(*machine, level);
        } else if (const auto* gambler = dynamic_cast<const GamblerUpgradeData*>(upgrade)) {
            offer.Name = EnumName(gambler->UpgradeType);
            // An unlock is worth what the machines already on the floor would add once open, so it
            // gains 0 while none of that kind stands there.
            if (const int kind = MachineUnlockedBy(gambler->UpgradeType))
                offer.Gain = Income(machines, gamblers, {kind}) - income;
            else
                offer.Gain = modest;
        } else if (const auto* cursor = dynamic_cast<const CursorUpgradeData*>(upgrade)) {
            offer.Name = EnumName(cursor->UpgradeType);
            // Remodelling only moves machines about.
            offer.Gain = cursor->UpgradeType == CursorUpgradeType::Remodelling ? 0. : modest;
        }
        offers.push_back(offer);
    }
    return offers;
}

// `skip` must hold a callable, as an empty std::function throws when called. It is asked after the
// gain and currency tests, so it sees gold offers with a positive gain.
std::optional<Offer> BestOffer(const std::vector<Offer>& offers, const std::function<bool(const Offer&)>& skip) {
    // The lower bound keeps the waiting time finite on a floor that earns nothing yet.
    const double income = std::max(FloorIncome(), 0.2);
    std::optional<Offer> best;
    double bestScore = std::numeric_limits<double>::infinity();
    for (const Offer& offer : offers) {
        if (offer.Gain <= 0. || offer.Currency != CoinType::Gold || skip(offer))
            continue;
        const Money gold = CurrencyManager::Instance().GetCurrencyAmount(CoinType::Gold);
        // Time to pay for itself, plus the time to save up for it.
        const double wait = static_cast<double>(std::max<Money>(offer.Price - gold, 0)) / income;
        // Both parts are in seconds. With 40 gold and an income of 5, a price of 100 with a gain
        // of 2 scores 50 + 12 = 62, and loses to a price of 30 with a gain of 0.5, which scores 60
        // and needs no saving.
        const double score = static_cast<double>(offer.Price) / offer.Gain + wait;
        // Strictly less, so the earlier offer wins a tie.
        if (score < bestScore) {
            bestScore = score;
            best = offer;
        }
    }
    return best;
}

} // namespace velmora::playtest::autoplay
