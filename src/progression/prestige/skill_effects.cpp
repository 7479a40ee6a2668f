/*
 * Turns each kind of skill effect into calls on the manager that owns the value, and builds
 * effects from data by their kind name. The ApplyEffect methods hand over the fields and keep no
 * result; the two keep-share effects for currency and gamblers first compare with what is stored.
 * AllEffects is the one register of kinds: SkillEffectList::Read walks it through ReadEffect to
 * find the struct for a name, and SkillEffectKindNames lists it. A kind that is not in that tuple
 * cannot be read from data.
 */
#include "progression/prestige/skill_effects.hpp"

#include "characters/gamblers/gambler_manager.hpp"
#include "characters/special/special_character_manager.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/data/data_node.hpp"
#include "hud/story/story_manager.hpp" // a skill can move the story on
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"

#include <tuple>

namespace velmora {

void AdrenalineEffect::ApplyEffect() const {
    // Both values are floats, so exchanging them would still compile; the multiplier goes first,
    // the duration second.
    GamblerManager::Instance().SetAdrenalineParams(SpeedBoostMultiplier, DurationInSeconds);
}

void CoinCollectionMultiplierEffect::ApplyEffect() const {
    CoinsManager::Instance().SetCollectionMultiplier(TargetCoinType, TargetEachCollectCount, CollectionMultiplier);
}

void CoinStarterBoostEffect::ApplyEffect() const {
    // Inside this method CoinType is the effect's field, not the enumeration of the same name.
    CurrencyManager::Instance().AddCoinBoost(CoinType, BoostAmount);
}

void MuckoMachineLineUnlockEffect::ApplyEffect() const {
    MuckoMachineManager& mucko = MuckoMachineManager::Instance();
    // There is no default case: a reel type outside these three opens no line, and a new one needs
    // its own case here.
    switch (TargetReelType) {
    case SlotReelType::Upper:
        mucko.UnlockUpperLine();
        break;
    case SlotReelType::Middle:
        mucko.UnlockMiddleLine();
        break;
    case SlotReelType::Lower:
        mucko.UnlockLowerLine();
        break;
    }
}

void CurrencyCollectMultiplier::ApplyEffect() const {
    CurrencyManager::Instance().AddCollectMultiplier(TargetCurrencyType, CollectMultiplier);
}

void DepletedMachinePayoutBoosterEffect::ApplyEffect() const {
    PayoutManager::Instance().AddDepletedPayoutMultiplier(MachineID, TargetOutcome, BoostPercentage);
}

void EndGameMachineActivateEffect::ApplyEffect() const {
    // The value is fixed at true; no effect here switches the machine off again.
    StoryManager::Instance().SetEndGameMachineActive(true);
}

void GamblerAutoWakeUpEffect::ApplyEffect() const {
    GamblerManager::Instance().SetGamblerAutoWakeUp(AutoWakeUpDelay);
}

void GamblerPoopFrequencyBoostEffect::ApplyEffect() const {
    GamblerManager::Instance().SetPoopFrequencyMultiplier(PoopFrequencyMultiplier);
}

void GamblerSocializeEffect::ApplyEffect() const {
    GamblerManager::Instance().SetSocializeWakeUpEnabled(true);
}

void GamblerSpecialPoopChanceEffect::ApplyEffect() const {
    GamblerManager::Instance().SetSpecialPoopChance(TargetPoopId, SpecialPoopChance);
}

void GamblerSpinUntilOutcomeEffect::ApplyEffect() const {
    GamblerManager::Instance().SetDesiredSlotOutcome(DesiredOutcome);
}

void GamblerWakeUpSpeedBonusEffect::ApplyEffect() const {
    GamblerManager& gamblers = GamblerManager::Instance();
    // The boost and its duration have separate setters, so both calls are needed for one effect.
    gamblers.SetWakeUpSpeedBoost(WakeUpSpeedBoost);
    gamblers.SetWakeUpSpeedBoostDuration(WakeUpSpeedBoostDuration);
}

void ItemDiscountEffect::ApplyEffect() const {
    ItemsManager::Instance().SetItemDiscount(TargetItemID, DiscountPercentage);
}

void ItemUnlockEffect::ApplyEffect() const {
    ItemsManager::Instance().UnlockItemByID(UnlockItemID);
}

void JackpotFrenzyMultiplierEffect::ApplyEffect() const {
    PoopShopManager::Instance().OverrideJackpotFrenzyMultiplier(NewJackpotFrenzyMultiplier);
}

void KeepCurrencyEffect::ApplyEffect() const {
    CurrencyManager& wallet = CurrencyManager::Instance();
    // Writes only a share above the stored one, which makes the order of effects irrelevant. With
    // 0.5 stored, an effect of 0.25 or 0.5 changes nothing and one of 0.75 goes through.
    if (wallet.PrestigeKeepPercentages().ValueOr(CoinType) < PercentageToKeep)
        wallet.AddPrestigeKeepPercentage(CoinType, PercentageToKeep);
}

void KeepGamblerEffect::ApplyEffect() const {
    GamblerManager& gamblers = GamblerManager::Instance();
    // The same rule as for currencies, but with one share for gamblers as a whole instead of one
    // per coin.
    if (gamblers.PrestigeKeepPercentage() < KeepPercentage)
        gamblers.AddPrestigeKeepPercentage(KeepPercentage);
}

void KeepMachineEffect::ApplyEffect() const {
    // MachineID holds the enumeration here, so it is converted to the id type first. Unlike the
    // two effects above, this one does not compare with an earlier share.
    SlotMachinesManager::Instance().SetMachineKeepOnPrestige(velmora::MachineId(MachineID), KeepPercentage);
}

void KeepUpgradesEffect::ApplyEffect() const {
    UpgradesManager::Instance().KeepUpgradesOnPrestige(UpgradeIDs);
}

void MachineCountBasedPayoutMultiplierEffect::ApplyEffect() const {
    // The call's order differs from the order of the fields: coin, multiplier, then machine count.
    PayoutManager::Instance().AddPayoutMultiplierBasedOnMachineCount(TargetCoinType, PayoutIncreaseMultiplier,
                                                                     TargetMachineCount);
}

void MachineOutcomeChanceIncreaserEffect::ApplyEffect() const {
    RngManager::Instance().AddMachineOutcomeChanceMultiplier(MachineID, OutcomeType, ChanceIncreasePercentage);
}

void MachinePayoutIncreaseEffect::ApplyEffect() const {
    PayoutManager::Instance().AddPayoutMultiplier(TargetMachineId, OutcomeType, PayoutIncreaseMultiplier);
}

void PassiveIncomeBasedOnCurrencyAmountEffect::ApplyEffect() const {
    PayoutManager::Instance().AddPassiveIncomeBasedOnCurrencyAmount(TargetCurrencyType, OccurrenceIntervalInSeconds,
                                                                    IncomePercentagePerInterval);
}

void SetGamblerSpinCountEffect::ApplyEffect() const {
    GamblerManager::Instance().SetTargetSpinCount(TargetSpinCount);
}

void SetMultiplierSkillEffect::ApplyEffect() const {
    PoopShopManager::Instance().OverrideDoubleBetMultiplier(MultiplierEffect);
}

void SetSpeedBoosterSkillEffect::ApplyEffect() const {
    // The field is an int, so the conversion to float is spelled out; the shop receives whole
    // numbers such as 2.0.
    PoopShopManager::Instance().OverrideSpeedBoostMultiplier(static_cast<float>(SpeedBoosterEffect));
}

void SpinAnimationSkipChanceEffect::ApplyEffect() const {
    SlotMachinesManager::Instance().SetSkipSpinAnimationChance(MachineID, SkipChancePercentage);
}

void UnlockBoosterEffect::ApplyEffect() const {
    PoopShopManager::Instance().UnlockBooster(MuckoBoosterType);
}

void UnlockMuckoMachineEffect::ApplyEffect() const {
    MuckoMachineManager::Instance().SetMachineUnlocked();
}

void UnlockSpecialCharacterEffect::ApplyEffect() const {
    SpecialCharacterManager::Instance().UnlockCharacter(CharacterID);
}

void UpgradeDiscountEffect::ApplyEffect() const {
    UpgradesManager::Instance().SetDiscountForUpgrade(TargetUpgradeID, DiscountPercentage);
}

void UpgradeUnlockEffect::ApplyEffect() const {
    UpgradesManager& upgrades = UpgradesManager::Instance();
    // Unlocks one id at a time in list order; an empty list does nothing, and an id written twice
    // is passed on twice.
    for (const int id : UpgradeIDs)
        upgrades.UnlockUpgrade(id);
}

void VipTokenCapacityIncreaseEffect::ApplyEffect() const {
    CurrencyManager::Instance().IncreaseVipTokenCapacityForMachine(TargetMachineID, CapacityIncreaseAmount);
}

void VipTokenPayoutMultiplierChanceEffect::ApplyEffect() const {
    // The chance comes before the amount, as the manager takes both in one call.
    PayoutManager::Instance().SetVipTokenPayoutMultiplierChance(MachineID, MultiplierChancePercentage,
                                                                MultiplierAmount);
}

namespace {

using AllEffects =
    std::tuple<AdrenalineEffect, CoinCollectionMultiplierEffect, CoinStarterBoostEffect, MuckoMachineLineUnlockEffect,
               CurrencyCollectMultiplier, DepletedMachinePayoutBoosterEffect, EndGameMachineActivateEffect,
               GamblerAutoWakeUpEffect, GamblerPoopFrequencyBoostEffect, GamblerSocializeEffect,
               GamblerSpecialPoopChanceEffect, GamblerSpinUntilOutcomeEffect, GamblerWakeUpSpeedBonusEffect,
               ItemDiscountEffect, ItemUnlockEffect, JackpotFrenzyMultiplierEffect, KeepCurrencyEffect,
               KeepGamblerEffect, KeepMachineEffect, KeepUpgradesEffect, MachineCountBasedPayoutMultiplierEffect,
               MachineOutcomeChanceIncreaserEffect, MachinePayoutIncreaseEffect,
               PassiveIncomeBasedOnCurrencyAmountEffect, SetGamblerSpinCountEffect, SetMultiplierSkillEffect,
               SetSpeedBoosterSkillEffect, SpinAnimationSkipChanceEffect, UnlockBoosterEffect, UnlockMuckoMachineEffect,
               UnlockSpecialCharacterEffect, UpgradeDiscountEffect, UpgradeUnlockEffect, VipTokenCapacityIncreaseEffect,
               VipTokenPayoutMultiplierChanceEffect>;

// Counts the tuple, so dropping or adding a kind fails the build until the number is changed too.
// It does not notice a struct that was declared in the header and never listed.
static_assert(std::tuple_size_v<AllEffects> == 35);

// Null means that the name belongs to another kind, not that reading failed. A default-constructed
// Effect is made just to ask its name, and the real one is made only after the match.
template <class Effect>
std::shared_ptr<const SkillEffect> ReadIfNamed(std::string_view name, const DataNode& node) {
    if (name != Effect().KindName())
        return nullptr;
    auto effect = std::make_shared<Effect>();
    node.ReadInto(*effect);
    return effect;
}

// Tries the kinds in tuple order. Once one matches, the conditional keeps it and ReadIfNamed is
// not called for the rest; if none matches, the result stays null and the caller reports it.
std::shared_ptr<const SkillEffect> ReadEffect(std::string_view name, const DataNode& node) {
    return std::apply(
        [&](const auto&... kinds) {
            std::shared_ptr<const SkillEffect> effect;
            ((effect = effect ? effect : ReadIfNamed<std::decay_t<decltype(kinds)>>(name, node)), ...);
            return effect;
        },
        AllEffects{});
}

} // namespace

void SkillEffectList::Read(const DataNode& node) {
    // Cleared before the null check, so reading a null node leaves an empty list rather than the
    // earlier effects.
    _effects.clear();
    if (node.IsNull())
        return;
    for (const DataNode& entry : node.Items()) {
        entry.Require(entry.IsObject(), "expected an object naming one effect kind");
        const auto members = entry.Members();
        // Comes before the calls to front(), which need a member to exist. An entry such as
        // {"ItemUnlockEffect": {"UnlockItemID": 7}} passes; an empty object or one with two kinds
        // is refused.
        entry.Require(members.size() == 1, "must name exactly one effect kind");
        std::shared_ptr<const SkillEffect> effect = ReadEffect(members.front().first, members.front().second);
        members.front().second.Require(effect != nullptr, "is not a known effect kind");
        _effects.push_back(std::move(effect));
    }
}

std::vector<std::string_view> SkillEffectKindNames() {
    // The names come in tuple order. Each view points at a string literal from the KindName macro,
    // so it stays valid after the temporary tuple is gone.
    return std::apply([](const auto&... kinds) { return std::vector<std::string_view>{kinds.KindName()...}; },
                      AllEffects{});
}

} // namespace velmora
