/*
 * Turns a machine id into a spin result by a weighted draw over that machine's outcome table. The
 * authored tables are read-only here: GetRngData builds an adjusted copy for each call from
 * upgrade levels, granted multipliers and the frenzy multiplier. SpinMachine looks at the scripted
 * first spins before it draws, while GetOutcomeChancePercentage works from the same adjusted table
 * and ignores the script. The two apply the same rules for withheld mega jackpots and added
 * weights, so a change to one must be made in the other or the shown odds drift from the real
 * ones.
 */
#include "economy/outcomes/rng_manager.hpp"

#include "core/reset/data_reset_manager.hpp"
#include "core/utility/vlog.hpp"
#include "engine/assets/assets.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// Only the first entry of a kind counts. In GetRngData this gives repeated entries of an upgraded
// kind the same weight: Jackpot entries of 2 and 5 with an upgrade value of 1.5 and no frenzy both
// become 3.
float FirstWeightOf(const SlotMachineRngData& table, SlotOutcomeType type) {
    for (const SlotOutcomeData& outcome : table.PossibleOutcomes)
        if (outcome.OutcomeType == type)
            return outcome.Weight;
    return 0.f;
}

// The increase is a flat weight added per table entry, so a kind listed twice receives it twice.
float IncreaserFor(const OutcomeChanceIncreasers* increasers, SlotOutcomeType type) {
    return increasers ? increasers->ValueOr(type) : 0.f;
}

} // namespace

void SlotMachineRngData::Validate(const DataNode& node) const {
    node.Require(!PossibleOutcomes.empty(), "'PossibleOutcomes' is empty");
    // Zero is allowed, even for a whole table, and SpinMachine then gives its fallback. An
    // infinite weight would make the total infinite, and no entry could ever pass the draw's
    // comparison.
    for (const SlotOutcomeData& outcome : PossibleOutcomes)
        node.Require(outcome.Weight >= 0.f && std::isfinite(outcome.Weight), "'Weight' must be 0 or more");
}

void RngDatabase::Validate(const DataNode& node) const {
    for (const auto& [machineId, table] : OutcomeMap)
        node.Require(machineId > 0, "'OutcomeMap' has a machine id below 1");
}

// The database is held by address, so it must outlive the manager; the same holds for one passed
// to SetDatabase.
RngManager::RngManager(SceneObject& object)
    : ManagerSingleton(object), _rngDatabase(&LoadData<RngDatabase>("economy/outcomes")),
      _answers(FloorAnswers::Game()), _random(Random::Shared().Next()) {}

void RngManager::Initialize() {
    DataResetManager::Instance().Register(*this);
}

// Null for a machine without a table. The pointer leads into the database itself, not to a copy.
const SlotMachineRngData* RngManager::GetBaseOutcome(int machineId) const {
    return _rngDatabase->OutcomeMap.Find(machineId);
}

std::optional<SlotOutcomeType> RngManager::IsThereAnyTutorialOverride(int /*machineId*/) const {
    const std::vector<SlotOutcomeType>& scripted = _rngDatabase->ScriptedFirstSpins;
    const std::int64_t spins = _answers.TotalSpins();
    // The count is one-based, so it must already include the spin being decided. With three
    // scripted results, counts 1 to 3 read indexes 0 to 2, and counts 0 and 4 give no override.
    if (spins >= 1 && spins <= static_cast<std::int64_t>(scripted.size()))
        return scripted[static_cast<std::size_t>(spins - 1)];
    return std::nullopt;
}

std::optional<SlotMachineRngData> RngManager::GetRngData(int machineId) const {
    const SlotMachineRngData* base = GetBaseOutcome(machineId);
    if (!base)
        return std::nullopt;
    const bool nothingUpgraded =
        _answers.UpgradeLevel(machineId, SlotMachineUpgradeType::NothingResultChanceDecrease) > 0;
    const bool jackpotUpgraded = _answers.UpgradeLevel(machineId, SlotMachineUpgradeType::JackpotChanceIncrease) > 0;
    // Built anew so that the shared base table keeps its authored weights; scaling that in place
    // would compound with every call.
    SlotMachineRngData effective;
    effective.PossibleOutcomes.reserve(base->PossibleOutcomes.size());
    for (const SlotOutcomeData& outcome : base->PossibleOutcomes) {
        SlotOutcomeData copy = outcome;
        // A bought upgrade sets its outcome's weight from the authored one, in place of the prestige multiplier; the
        // frenzy rides on the jackpot upgrade, so it lifts only the kinds whose upgrade is bought.
        if (outcome.OutcomeType == SlotOutcomeType::Nothing && nothingUpgraded)
            copy.Weight = _answers.UpgradeValue(machineId, SlotMachineUpgradeType::NothingResultChanceDecrease) *
                          FirstWeightOf(*base, SlotOutcomeType::Nothing);
        else if (outcome.OutcomeType == SlotOutcomeType::Jackpot && jackpotUpgraded)
            copy.Weight = _jackpotFrenzyMultiplier * FirstWeightOf(*base, SlotOutcomeType::Jackpot) *
                          _answers.UpgradeValue(machineId, SlotMachineUpgradeType::JackpotChanceIncrease);
        else
            copy.Weight *= _machineOutcomeChanceMultipliers.ValueOr(std::pair(machineId, outcome.OutcomeType), 1.f);
        effective.PossibleOutcomes.push_back(copy);
    }
    return effective;
}

// The largest result is 1 - 2^-53, so the target in SpinMachine stays below the total.
double RngManager::NextUnit() {
    // The top 53 bits, so that every double in [0, 1) is as likely as its neighbours.
    return static_cast<double>(_random.Next() >> 11) * 0x1p-53;
}

// A scripted result returns before the generator is touched, so it uses up no random number, and
// it also ignores the VIP store's cap.
SlotOutcomeType RngManager::SpinMachine(int machineId, const OutcomeChanceIncreasers* increasers) {
    if (const auto scripted = IsThereAnyTutorialOverride(machineId)) {
        VLog::Log(fmt::format("Tutorial override active for machine {}, returning {}", machineId, EnumName(*scripted)));
        return *scripted;
    }
    const std::optional<SlotMachineRngData> table = GetRngData(machineId);
    if (!table || table->PossibleOutcomes.empty()) {
        VLog::LogError(fmt::format("No RNG data or outcomes found for id {}", machineId));
        return SlotOutcomeType::Nothing;
    }
    const std::vector<SlotOutcomeData>& outcomes = table->PossibleOutcomes;
    // A full VIP store takes mega jackpots out of the total as well as the draw, so the other
    // kinds share their odds. With weights 50, 30 and a mega jackpot of 20, the total falls to 80
    // and the first kind rises from 50% to 62.5%.
    const bool capped = _answers.IsVipStoreFull(machineId);
    const auto withheld = [capped](const SlotOutcomeData& outcome) {
        return capped && outcome.OutcomeType == SlotOutcomeType::MegaJackpot;
    };

    // Chosen before the draw, for tables whose total is not positive. When capped it must not be a
    // mega jackpot, so the search runs backwards for the last other kind and settles on Nothing if
    // there is none.
    SlotOutcomeType fallback = outcomes.back().OutcomeType;
    if (capped) {
        fallback = SlotOutcomeType::Nothing;
        for (auto it = outcomes.rbegin(); it != outcomes.rend(); ++it)
            if (it->OutcomeType != SlotOutcomeType::MegaJackpot) {
                fallback = it->OutcomeType;
                break;
            }
    }

    float total = 0.f;
    for (const SlotOutcomeData& outcome : outcomes)
        if (!withheld(outcome))
            total += outcome.Weight + IncreaserFor(increasers, outcome.OutcomeType);
    if (total <= 0.f)
        return fallback;

    // With weights 50, 30 and 20, a roll of 0.65 gives a target of 65: the running sum 50 is not
    // enough, 80 is, so the second entry wins.
    const double target = NextUnit() * static_cast<double>(total);
    double running = 0.;
    for (const SlotOutcomeData& outcome : outcomes) {
        if (withheld(outcome))
            continue;
        running += static_cast<double>(outcome.Weight) + IncreaserFor(increasers, outcome.OutcomeType);
        // The strict comparison keeps an entry of weight 0 from winning, even at a target of 0.
        if (target < running)
            return outcome.OutcomeType;
    }
    // The total is summed in float and the running sum in double, so rounding can leave the target
    // just beyond the last entry.
    return fallback;
}

float RngManager::GetOutcomeChancePercentage(int machineId, SlotOutcomeType target,
                                             const OutcomeChanceIncreasers* increasers) const {
    const std::optional<SlotMachineRngData> table = GetRngData(machineId);
    if (!table || table->PossibleOutcomes.empty())
        return 0.f;
    const bool capped = _answers.IsVipStoreFull(machineId);
    double total = 0.;
    double targetSum = 0.;
    for (const SlotOutcomeData& outcome : table->PossibleOutcomes) {
        if (capped && outcome.OutcomeType == SlotOutcomeType::MegaJackpot)
            continue;
        const double weight = static_cast<double>(outcome.Weight) + IncreaserFor(increasers, outcome.OutcomeType);
        total += weight;
        // Entries of the same kind are added together, as each can win the draw. A withheld mega
        // jackpot never gets here and so reports 0.
        if (outcome.OutcomeType == target)
            targetSum += weight;
    }
    return total > 0. ? static_cast<float>(targetSum / total * 100.) : 0.f;
}

// The value is stored first because IsFrenzyActiveNow reads it. The event is raised on every call,
// even when the active state stays the same.
void RngManager::SetJackpotFrenzyMultiplier(float multiplier) {
    _jackpotFrenzyMultiplier = multiplier;
    OnJackpotFrenzyStatusChanged(IsFrenzyActiveNow());
}

// A missing entry acts as 1 in GetRngData, and the first grant replaces that 1: grants of 1.5 and
// 0.25 give 1.75, not 2.75.
void RngManager::AddMachineOutcomeChanceMultiplier(int machineId, SlotOutcomeType outcome, float multiplier) {
    const auto key = std::pair(machineId, outcome);
    if (float* stored = _machineOutcomeChanceMultipliers.Find(key))
        *stored += multiplier;
    else
        _machineOutcomeChanceMultipliers[key] = multiplier;
}

void RngManager::ResetEntity() {
    _machineOutcomeChanceMultipliers.clear();
    // Goes through the setter so that listeners hear that the frenzy is over.
    SetJackpotFrenzyMultiplier(1.f);
}

} // namespace velmora
