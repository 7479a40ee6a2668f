/*
 * Works out what a spin result pays and credits passive income as time passes. A payout starts
 * from the machine's base amount, gains the bought upgrade levels, is multiplied by the summed
 * grants, and is then limited by VIP store room or scaled by difficulty and the chip multiplier,
 * depending on the outcome. Grants pile up in maps keyed by machine and outcome, coin type and
 * machine count, or coin type and interval. Passive income runs from Update on per-entry clocks. A
 * reboot resets the clocks and the chip multiplier, while a data reset also drops the grants.
 */
#include "economy/payouts/payout_manager.hpp"

#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/utility/vlog.hpp"
#include "engine/assets/assets.hpp"
#include "engine/time.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// One above the largest signed 64-bit integer. A double holds it exactly, which it cannot do for
// that largest integer, so the limit tests compare with >= against this value.
constexpr double kTwoTo63 = 0x1p63;

// Grants for one key are summed: 0.5 and then 0.25 leave 0.75.
template <class Key>
void AccumulateInDictionary(OrderedMap<Key, float>& map, const Key& key, float value) {
    if (float* stored = map.Find(key))
        *stored += value;
    else
        map[key] = value;
}

Money ToMoneyOrMax(double value) {
    return value >= kTwoTo63 ? kMaxMoney : RoundToMoney(value);
}

} // namespace

void SlotMachinePayoutData::Validate(const DataNode& node) const {
    node.Require(TargetMachineId > 0, "'TargetMachineId' must be 1 or more");
    const std::pair<std::string_view, Money> bases[]{{"BaseNormalPayout", BaseNormalPayout},
                                                     {"BasePoopPayout", BasePoopPayout},
                                                     {"BaseJackpotPayout", BaseJackpotPayout},
                                                     {"BaseMegaJackpotPayout", BaseMegaJackpotPayout}};
    for (const auto& [name, base] : bases)
        node.Require(base >= 0, fmt::format("'{}' is negative", name));
}

// Each pair is compared once. PayoutManager::GetPayoutFor takes the first match, so a second entry
// with the same id would never be read.
void SlotMachinePayoutTable::Validate(const DataNode& node) const {
    for (std::size_t i = 0; i < Machines.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            node.Require(Machines[i].TargetMachineId != Machines[j].TargetMachineId,
                         "'Machines' repeats a 'TargetMachineId'");
}

Money SlotMachinePayoutData::GetPayoutFor(SlotOutcomeType outcome) const {
    switch (outcome) {
    case SlotOutcomeType::PoopCoin:
        return BasePoopPayout;
    case SlotOutcomeType::NormalPayout:
        return BaseNormalPayout;
    case SlotOutcomeType::Jackpot:
        return BaseJackpotPayout;
    case SlotOutcomeType::MegaJackpot:
        return BaseMegaJackpotPayout;
    case SlotOutcomeType::Nothing:
        break;
    }
    return 0;
}

// The payout list is copied into the manager, so SetCoinAssets changes this copy and not the
// loaded data.
PayoutManager::PayoutManager(SceneObject& object)
    : ManagerSingleton(object), _slotMachinePayoutDatas(LoadData<SlotMachinePayoutTable>("economy/payouts").Machines),
      _answers(FloorAnswers::Game()), _random(Random::Shared().Next()) {}

// Registered twice because the two resets differ: OnRebootReset keeps the grants, ResetEntity
// clears them.
void PayoutManager::Initialize() {
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);
}

double PayoutManager::MachineCountBonus(CoinType type) const {
    const int machines = _answers.SpawnedMachineCount();
    double bonus = 0.;
    for (const auto& [key, value] : _machineCountBasedPayoutMultipliers) {
        const auto& [coinType, targetCount] = key;
        // The lower bound keeps the integer division below from dividing by zero. That division
        // counts whole groups: a value of 0.1 for every 5 machines, with 12 on the floor, adds 0.1
        // * 2 = 0.2.
        if (coinType == type && targetCount >= 1 && targetCount <= machines)
            bonus += static_cast<double>(value) * (machines / targetCount);
    }
    return bonus;
}

// Bonuses add up instead of multiplying each other: a machine count bonus of 0.2 and a grant of
// 0.5 give 1.7, not 1.8. It is not const because a mega jackpot may draw from the generator.
double PayoutManager::MultiplierFor(int machineId, SlotOutcomeType outcome) {
    double multiplier = 1.;
    switch (outcome) {
    case SlotOutcomeType::NormalPayout:
    case SlotOutcomeType::Jackpot:
        multiplier = 1. + MachineCountBonus(CoinType::Gold);
        break;
    case SlotOutcomeType::PoopCoin:
        multiplier = 1. + MachineCountBonus(CoinType::Poop);
        break;
    case SlotOutcomeType::MegaJackpot: {
        double base = 1.;
        // A won roll replaces the starting 1, so a multiplier of 3 with a count bonus of 0.2 gives
        // 3.2. Machines without an entry draw no random number.
        if (const VipTokenBonus* bonus = _vipTokenPayoutMultiplierChance.Find(machineId))
            if (bonus->Chance >= _random.Range(0.f, 1.f))
                base = static_cast<double>(bonus->Multiplier);
        multiplier = base + MachineCountBonus(CoinType::RAM);
        break;
    }
    case SlotOutcomeType::Nothing:
        break;
    }
    const auto key = std::pair(machineId, outcome);
    if (const float* added = _payoutMultiplier.Find(key))
        multiplier += *added;
    if (const float* depleted = _depletedPayoutMultiplier.Find(key))
        if (_answers.VipTokensMined(machineId) == _answers.VipTokenCapacity(machineId))
            multiplier += *depleted;
    return multiplier;
}

// The order of the steps decides the amount. For a normal payout with base 100 and two upgrade
// levels worth 10.4 and 13.6, the base becomes 100 + 10 + 14 = 124; a multiplier of 1.5 makes it
// 186, a difficulty multiplier of 2 makes it 372, and a chip multiplier of 2 makes it 744.
Money PayoutManager::GetPayoutFor(int machineId, SlotOutcomeType outcome) {
    const auto data = std::ranges::find(_slotMachinePayoutDatas, machineId, &SlotMachinePayoutData::TargetMachineId);
    if (data == _slotMachinePayoutDatas.end()) {
        VLog::LogError(fmt::format("No payout data found for machine id: {}", machineId));
        return 0;
    }
    Money base = data->GetPayoutFor(outcome);

    const std::optional<SlotMachineUpgradeType> bonusUpgrade =
        outcome == SlotOutcomeType::NormalPayout ? std::optional(SlotMachineUpgradeType::BaseRewardPaymentIncrease)
        : outcome == SlotOutcomeType::Jackpot    ? std::optional(SlotMachineUpgradeType::JackpotRewardIncrease)
                                                 : std::nullopt;
    if (bonusUpgrade) {
        // Each level bought adds its own value, rounded on its own.
        const int level = _answers.UpgradeLevel(machineId, *bonusUpgrade);
        for (int stack = 0; stack < level; ++stack) {
            const double value = _answers.UpgradeValueAtStack(machineId, *bonusUpgrade, stack);
            // Halves go to the even neighbour, so 2.5 adds 2. One level adds at most 2147483647,
            // and the sum stops at the limit instead of wrapping.
            base = SaturatingAdd(base, SaturatingCast<std::int32_t>(RoundHalfToEven(value)));
        }
    }

    // A multiplier below 1 never takes a payout under its base.
    const double multiplied = MultiplierFor(machineId, outcome) * static_cast<double>(base);
    Money payout = ToMoneyOrMax(std::max(static_cast<double>(base), multiplied));

    // Limited after the multiplier so that no bonus can overfill the store: with 97 of 100 tokens
    // mined, a payout of 5 becomes 3. Negative room is handled apart because std::clamp needs its
    // lower bound not to exceed its upper one. No later step scales this amount.
    if (outcome == SlotOutcomeType::MegaJackpot) {
        const Money room = _answers.VipTokenCapacity(machineId) - _answers.VipTokensMined(machineId);
        payout = room < 0 ? 0 : std::clamp<Money>(payout, 0, room);
    }

    const GameDifficultyGroupData difficulty = _answers.Difficulty();
    switch (outcome) {
    case SlotOutcomeType::NormalPayout:
        payout = SaturatingMultiply(payout, difficulty.NormalPayoutMultiplier);
        break;
    case SlotOutcomeType::Jackpot:
        payout = SaturatingMultiply(payout, difficulty.JackpotPayoutMultiplier);
        break;
    case SlotOutcomeType::PoopCoin:
        payout = SaturatingMultiply(payout, difficulty.PoopPayoutMultiplier);
        break;
    default:
        break;
    }
    // Nothing passes this test too, but its amount is already 0.
    if (outcome != SlotOutcomeType::PoopCoin && outcome != SlotOutcomeType::MegaJackpot)
        payout = SaturatingMultiply(payout, _chipPayoutMultiplier);
    return payout;
}

void PayoutManager::AddPayoutMultiplier(int machineId, SlotOutcomeType outcome, float value) {
    AccumulateInDictionary(_payoutMultiplier, std::pair(machineId, outcome), value);
}

void PayoutManager::AddDepletedPayoutMultiplier(int machineId, SlotOutcomeType outcome, float value) {
    AccumulateInDictionary(_depletedPayoutMultiplier, std::pair(machineId, outcome), value);
}

// Overwrites the earlier chance and multiplier, unlike the Add methods, which sum.
void PayoutManager::SetVipTokenPayoutMultiplierChance(int machineId, float chance, Money multiplier) {
    _vipTokenPayoutMultiplierChance[machineId] = {chance, multiplier};
}

void PayoutManager::AddPayoutMultiplierBasedOnMachineCount(CoinType type, float value, int targetCount) {
    AccumulateInDictionary(_machineCountBasedPayoutMultipliers, std::pair(type, targetCount), value);
}

void PayoutManager::AddPassiveIncomeBasedOnCurrencyAmount(CoinType type, float intervalSeconds, float fraction) {
    // A new key starts with an empty clock. A further grant for the same type and interval raises
    // the fraction and leaves the running clock alone.
    _passiveIncomeBasedOnCurrencyAmount[std::pair(type, intervalSeconds)].Fraction += fraction;
}

void PayoutManager::SetPayoutMultiplier(int chipMultiplier) {
    _chipPayoutMultiplier = chipMultiplier;
    // Must follow the assignment, since IsDoubleBetActiveNow reads the new value.
    _answers.ShowDoubleBetOnMachines(IsDoubleBetActiveNow());
}

// Outside the game-based state the clocks stand still, so that time is not paid for later.
void PayoutManager::Update() {
    if (_passiveIncomeBasedOnCurrencyAmount.empty() || !_answers.IsGameBasedState())
        return;
    const double delta = Time::Delta();
    for (auto& [key, income] : _passiveIncomeBasedOnCurrencyAmount) {
        const auto& [type, interval] = key;
        if (interval <= 0.f)
            continue;
        income.Timer += delta;
        // A long frame can owe several payments. With an interval of 2 and a clock at 1.5, a delta
        // of 3 gives 4.5: two payments are made and 0.5 stays on the clock.
        const double payments = std::floor(income.Timer / interval);
        for (double paid = 0.; paid < payments; ++paid)
            PayPassiveIncome(type, income.Fraction);
        income.Timer -= payments * interval;
    }
}

void PayoutManager::PayPassiveIncome(CoinType type, float fraction) {
    // Read anew for each payment, so that payments due in one frame compound.
    const double share = std::floor(static_cast<double>(fraction) * static_cast<double>(_answers.Balance(type)));
    const Money amount = share >= kTwoTo63 ? kMaxMoney : SaturatingCast<Money>(share);
    // Listeners and the display are told before the credit is made, so a handler must not count on
    // the balance already including the amount.
    OnPassiveIncome(type, amount);
    _answers.ShowPassiveIncome(type, amount);
    _answers.CreditPassiveIncome(type, amount);
}

void PayoutManager::OnRebootReset() {
    for (auto& [key, income] : _passiveIncomeBasedOnCurrencyAmount)
        income.Timer = 0.;
    _chipPayoutMultiplier = 1;
}

// Base payouts, floor answers and the generator are kept.
void PayoutManager::ResetEntity() {
    _payoutMultiplier.clear();
    _depletedPayoutMultiplier.clear();
    _vipTokenPayoutMultiplierChance.clear();
    _machineCountBasedPayoutMultipliers.clear();
    _passiveIncomeBasedOnCurrencyAmount.clear();
    _chipPayoutMultiplier = 1;
}

} // namespace velmora
