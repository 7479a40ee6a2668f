// What a bought prestige skill does: each effect pushes its few values into one manager at once. Effects keep no
// state and have no inverse; the game rebuilds their values at every start by applying the bought nodes again.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/data/record.hpp"
#include "progression/mucko/mucko_machine_data.hpp"
#include "progression/poop_shop/active_skill_type.hpp"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class DataNode;

// Held by pointer to const in SkillEffectList, so one list can mix kinds. A new kind needs a
// struct here, an ApplyEffect in the source file and a place in AllEffects, whose size is asserted
// there; without that place the data reader does not know its name.
class SkillEffect {
public:
    virtual ~SkillEffect() = default;
    virtual void ApplyEffect() const = 0;
    // The kind's name as the data writes it.
    virtual std::string_view KindName() const = 0;
};

// Members named after their enumeration spell the type out in full, so that the name keeps its meaning in the class.
#define VELMORA_SKILL_EFFECT(Kind)                                                                                     \
    void ApplyEffect() const override;                                                                                 \
    std::string_view KindName() const override {                                                                       \
        return #Kind;                                                                                                  \
    }

// The macro makes the struct's own name its key in the data, here AdrenalineEffect, so renaming a
// struct means changing the data that names it as well.
struct AdrenalineEffect final : SkillEffect {
    float SpeedBoostMultiplier = 0.f;
    float DurationInSeconds = 0.f;
    VELMORA_RECORD(SpeedBoostMultiplier, DurationInSeconds)
    VELMORA_SKILL_EFFECT(AdrenalineEffect)
};

// Does no counting itself: the coin, the count and the multiplier go to CoinsManager together.
struct CoinCollectionMultiplierEffect final : SkillEffect {
    ::velmora::CoinType TargetCoinType = ::velmora::CoinType::Gold;
    int TargetEachCollectCount = 1000;
    Money CollectionMultiplier = 10;
    VELMORA_RECORD(TargetCoinType, TargetEachCollectCount, CollectionMultiplier)
    VELMORA_SKILL_EFFECT(CoinCollectionMultiplierEffect)
};

struct CoinStarterBoostEffect final : SkillEffect {
    ::velmora::CoinType CoinType = ::velmora::CoinType::Gold;
    Money BoostAmount = 0;
    VELMORA_RECORD(CoinType, BoostAmount)
    VELMORA_SKILL_EFFECT(CoinStarterBoostEffect)
};

// Opens one line per effect; a node that is to open two lines needs two entries in its list.
struct MuckoMachineLineUnlockEffect final : SkillEffect {
    SlotReelType TargetReelType = SlotReelType::Upper;
    VELMORA_RECORD(TargetReelType)
    VELMORA_SKILL_EFFECT(MuckoMachineLineUnlockEffect)
};

// The only kind whose name does not end in Effect, so the data must write
// CurrencyCollectMultiplier exactly.
struct CurrencyCollectMultiplier final : SkillEffect {
    ::velmora::CoinType TargetCurrencyType = ::velmora::CoinType::Gold;
    Money CollectMultiplier = 2;
    VELMORA_RECORD(TargetCurrencyType, CollectMultiplier)
    VELMORA_SKILL_EFFECT(CurrencyCollectMultiplier)
};

// MachineID is a plain number here, while KeepMachineEffect names its machine by SlotMachineType.
struct DepletedMachinePayoutBoosterEffect final : SkillEffect {
    int MachineID = 0;
    SlotOutcomeType TargetOutcome = SlotOutcomeType::Nothing;
    float BoostPercentage = 0.f;
    VELMORA_RECORD(MachineID, TargetOutcome, BoostPercentage)
    VELMORA_SKILL_EFFECT(DepletedMachinePayoutBoosterEffect)
};

// Has no fields: its presence in a node's list is the whole instruction. It is separate from the
// node's IsEndGameNode flag, which ApplySkill does not look at.
struct EndGameMachineActivateEffect final : SkillEffect {
    VELMORA_RECORD()
    VELMORA_SKILL_EFFECT(EndGameMachineActivateEffect)
};

struct GamblerAutoWakeUpEffect final : SkillEffect {
    float AutoWakeUpDelay = 20.f;
    VELMORA_RECORD(AutoWakeUpDelay)
    VELMORA_SKILL_EFFECT(GamblerAutoWakeUpEffect)
};

struct GamblerPoopFrequencyBoostEffect final : SkillEffect {
    float PoopFrequencyMultiplier = 1.f;
    VELMORA_RECORD(PoopFrequencyMultiplier)
    VELMORA_SKILL_EFFECT(GamblerPoopFrequencyBoostEffect)
};

// Also without fields; applying it switches the behaviour on, and there is no entry that switches
// it off.
struct GamblerSocializeEffect final : SkillEffect {
    VELMORA_RECORD()
    VELMORA_SKILL_EFFECT(GamblerSocializeEffect)
};

struct GamblerSpecialPoopChanceEffect final : SkillEffect {
    int TargetPoopId = 0;
    float SpecialPoopChance = 0.f;
    VELMORA_RECORD(TargetPoopId, SpecialPoopChance)
    VELMORA_SKILL_EFFECT(GamblerSpecialPoopChanceEffect)
};

struct GamblerSpinUntilOutcomeEffect final : SkillEffect {
    SlotOutcomeType DesiredOutcome = SlotOutcomeType::Nothing;
    VELMORA_RECORD(DesiredOutcome)
    VELMORA_SKILL_EFFECT(GamblerSpinUntilOutcomeEffect)
};

struct GamblerWakeUpSpeedBonusEffect final : SkillEffect {
    float WakeUpSpeedBoost = 0.f;
    float WakeUpSpeedBoostDuration = 0.f;
    VELMORA_RECORD(WakeUpSpeedBoost, WakeUpSpeedBoostDuration)
    VELMORA_SKILL_EFFECT(GamblerWakeUpSpeedBonusEffect)
};

struct ItemDiscountEffect final : SkillEffect {
    int TargetItemID = 0;
    // An int, as in UpgradeDiscountEffect, so the data can give a discount in whole steps only,
    // unlike the float shares of the keep effects.
    int DiscountPercentage = 0;
    VELMORA_RECORD(TargetItemID, DiscountPercentage)
    VELMORA_SKILL_EFFECT(ItemDiscountEffect)
};

struct ItemUnlockEffect final : SkillEffect {
    int UnlockItemID = 0;
    VELMORA_RECORD(UnlockItemID)
    VELMORA_SKILL_EFFECT(ItemUnlockEffect)
};

struct JackpotFrenzyMultiplierEffect final : SkillEffect {
    float NewJackpotFrenzyMultiplier = 0.f;
    VELMORA_RECORD(NewJackpotFrenzyMultiplier)
    VELMORA_SKILL_EFFECT(JackpotFrenzyMultiplierEffect)
};

// Among several keep effects for one coin the largest share wins, whatever the order they apply in.
struct KeepCurrencyEffect final : SkillEffect {
    ::velmora::CoinType CoinType = ::velmora::CoinType::Gold;
    // Compared with the share the wallet already holds, so both must use the same scale. Left at
    // 0, it cannot exceed a stored share of 0 or more and changes nothing.
    float PercentageToKeep = 0.f;
    VELMORA_RECORD(CoinType, PercentageToKeep)
    VELMORA_SKILL_EFFECT(KeepCurrencyEffect)
};

// Follows the same largest-share rule as KeepCurrencyEffect, because ApplyEffect compares before
// it writes.
struct KeepGamblerEffect final : SkillEffect {
    float KeepPercentage = 0.f;
    VELMORA_RECORD(KeepPercentage)
    VELMORA_SKILL_EFFECT(KeepGamblerEffect)
};

struct KeepMachineEffect final : SkillEffect {
    // Typed as the enumeration rather than an int; ApplyEffect converts it to a machine id.
    SlotMachineType MachineID = SlotMachineType::Cherry;
    float KeepPercentage = 0.f;
    VELMORA_RECORD(MachineID, KeepPercentage)
    VELMORA_SKILL_EFFECT(KeepMachineEffect)
};

// Hands its ids over as one list in a single call, and an empty list is passed on as well.
struct KeepUpgradesEffect final : SkillEffect {
    std::vector<int> UpgradeIDs;
    VELMORA_RECORD(UpgradeIDs)
    VELMORA_SKILL_EFFECT(KeepUpgradesEffect)
};

struct MachineCountBasedPayoutMultiplierEffect final : SkillEffect {
    int TargetMachineCount = 0;
    ::velmora::CoinType TargetCoinType = ::velmora::CoinType::Gold;
    float PayoutIncreaseMultiplier = 0.1f;
    VELMORA_RECORD(TargetMachineCount, TargetCoinType, PayoutIncreaseMultiplier)
    VELMORA_SKILL_EFFECT(MachineCountBasedPayoutMultiplierEffect)
};

struct MachineOutcomeChanceIncreaserEffect final : SkillEffect {
    int MachineID = 0;
    SlotOutcomeType OutcomeType = SlotOutcomeType::Nothing;
    float ChanceIncreasePercentage = 1.f;
    VELMORA_RECORD(MachineID, OutcomeType, ChanceIncreasePercentage)
    VELMORA_SKILL_EFFECT(MachineOutcomeChanceIncreaserEffect)
};

struct MachinePayoutIncreaseEffect final : SkillEffect {
    int TargetMachineId = 0;
    // Starts at NormalPayout, whereas the other outcome fields in this header start at Nothing.
    SlotOutcomeType OutcomeType = SlotOutcomeType::NormalPayout;
    float PayoutIncreaseMultiplier = 0.1f;
    VELMORA_RECORD(TargetMachineId, OutcomeType, PayoutIncreaseMultiplier)
    VELMORA_SKILL_EFFECT(MachinePayoutIncreaseEffect)
};

// Neither reads the wallet nor runs a timer: PayoutManager receives the coin, the interval and the
// share and does the rest.
struct PassiveIncomeBasedOnCurrencyAmountEffect final : SkillEffect {
    ::velmora::CoinType TargetCurrencyType = ::velmora::CoinType::Gold;
    float OccurrenceIntervalInSeconds = 0.f;
    float IncomePercentagePerInterval = 0.f;
    VELMORA_RECORD(TargetCurrencyType, OccurrenceIntervalInSeconds, IncomePercentagePerInterval)
    VELMORA_SKILL_EFFECT(PassiveIncomeBasedOnCurrencyAmountEffect)
};

struct SetGamblerSpinCountEffect final : SkillEffect {
    int TargetSpinCount = 2;
    VELMORA_RECORD(TargetSpinCount)
    VELMORA_SKILL_EFFECT(SetGamblerSpinCountEffect)
};

// Sets the poop shop's multiplier for the double bet, which the struct's name does not tell.
struct SetMultiplierSkillEffect final : SkillEffect {
    int MultiplierEffect = 1;
    VELMORA_RECORD(MultiplierEffect)
    VELMORA_SKILL_EFFECT(SetMultiplierSkillEffect)
};

struct SetSpeedBoosterSkillEffect final : SkillEffect {
    // An int although the shop is given a float, so a boost such as 1.5 cannot be written in the
    // data.
    int SpeedBoosterEffect = 1;
    VELMORA_RECORD(SpeedBoosterEffect)
    VELMORA_SKILL_EFFECT(SetSpeedBoosterSkillEffect)
};

struct SpinAnimationSkipChanceEffect final : SkillEffect {
    int MachineID = 0;
    float SkipChancePercentage = 0.f;
    VELMORA_RECORD(MachineID, SkipChancePercentage)
    VELMORA_SKILL_EFFECT(SpinAnimationSkipChanceEffect)
};

// Unlocks one booster and leaves its strength alone; the multiplier of the jackpot frenzy comes
// from JackpotFrenzyMultiplierEffect.
struct UnlockBoosterEffect final : SkillEffect {
    ::velmora::MuckoBoosterType MuckoBoosterType = ::velmora::MuckoBoosterType::JackpotFrenzy;
    VELMORA_RECORD(MuckoBoosterType)
    VELMORA_SKILL_EFFECT(UnlockBoosterEffect)
};

// Unlocks the machine itself. Its lines are opened by MuckoMachineLineUnlockEffect, and neither
// effect checks whether the other was applied.
struct UnlockMuckoMachineEffect final : SkillEffect {
    VELMORA_RECORD()
    VELMORA_SKILL_EFFECT(UnlockMuckoMachineEffect)
};

struct UnlockSpecialCharacterEffect final : SkillEffect {
    int CharacterID = 0;
    VELMORA_RECORD(CharacterID)
    VELMORA_SKILL_EFFECT(UnlockSpecialCharacterEffect)
};

struct UpgradeDiscountEffect final : SkillEffect {
    int TargetUpgradeID = 0;
    int DiscountPercentage = 0;
    VELMORA_RECORD(TargetUpgradeID, DiscountPercentage)
    VELMORA_SKILL_EFFECT(UpgradeDiscountEffect)
};

// Opens upgrades at once, while KeepUpgradesEffect names those to be kept over a prestige.
struct UpgradeUnlockEffect final : SkillEffect {
    std::vector<int> UpgradeIDs;
    VELMORA_RECORD(UpgradeIDs)
    VELMORA_SKILL_EFFECT(UpgradeUnlockEffect)
};

struct VipTokenCapacityIncreaseEffect final : SkillEffect {
    int TargetMachineID = 0;
    int CapacityIncreaseAmount = 0;
    VELMORA_RECORD(TargetMachineID, CapacityIncreaseAmount)
    VELMORA_SKILL_EFFECT(VipTokenCapacityIncreaseEffect)
};

// The chance and the amount travel in one call, so an effect cannot set one and leave the other as
// it was.
struct VipTokenPayoutMultiplierChanceEffect final : SkillEffect {
    int MachineID = 0;
    float MultiplierChancePercentage = 0.f;
    Money MultiplierAmount = 0;
    VELMORA_RECORD(MachineID, MultiplierChancePercentage, MultiplierAmount)
    VELMORA_SKILL_EFFECT(VipTokenPayoutMultiplierChanceEffect)
};

#undef VELMORA_SKILL_EFFECT

// A node's effects in their authored order. In data: [{"KindName": {its fields}}, ...], one kind per entry.
class SkillEffectList {
public:
    // Replaces what the list held, and a null node gives an empty list. The order of the data is
    // kept, because ApplySkill applies the effects in that order.
    void Read(const DataNode& node);

    // Refers to the list itself, so Read or Add during a loop over it can invalidate the loop's
    // iterators.
    const std::vector<std::shared_ptr<const SkillEffect>>& Items() const { return _effects; }
    // Appends without a check. The effect must not be null, since ApplySkill calls through every
    // item.
    void Add(std::shared_ptr<const SkillEffect> effect) { _effects.push_back(std::move(effect)); }

private:
    // Copies of a list share the same effect objects, which works because nobody can change one
    // through a pointer to const.
    std::vector<std::shared_ptr<const SkillEffect>> _effects;
};

// Every kind's name, for checks that the tree uses them all.
std::vector<std::string_view> SkillEffectKindNames();

} // namespace velmora
