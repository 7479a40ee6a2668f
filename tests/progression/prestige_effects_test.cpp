/*
 * Applies each kind of prestige skill effect and reads the outcome back from the manager it
 * changes. A table pairs the JSON of an effect with a function that returns the result as a list
 * of doubles, and ReadEffects turns the JSON into effect objects. One test walks the table in a
 * single game; the last one uses just the read functions, to compare the state across a reboot and
 * a restart. The rest cover the order of effects, an unknown line and bad data. Results live in
 * singletons, so a game must be launched before a row is read.
 */
#include "characters/gamblers/gambler_manager.hpp"
#include "characters/special/special_character_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "hud/story/story_manager.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

#include <set>

namespace velmora {
namespace {

using Reading = std::vector<double>;

// One effect as the tree writes it, and what its target manager holds for it.
struct EffectCase {
    std::string json;
    // A function and not a stored value, since it runs before and after the effect and again after
    // a relaunch. It fetches the manager on each call, so it holds nothing from an earlier game.
    std::function<Reading()> read;
    // Must have as many values as read returns, in the same order, or the Pointwise match fails.
    // Where read asks whether something is locked, 0 is the wanted result.
    Reading after;
};

// Takes a JSON array, which is why callers put brackets round a row, and throws DataError on a bad
// entry. The returned shared pointers keep the effects alive after the local list is gone.
std::vector<std::shared_ptr<const SkillEffect>> ReadEffects(std::string_view json) {
    SkillEffectList list;
    DataNode::Parse(json, "effects", DataDialect::Content).ReadInto(list);
    return list.Items();
}

double Flag(bool value) {
    return value ? 1. : 0.;
}

GamblerManager& Gamblers() {
    return GamblerManager::Instance();
}
PayoutManager& Payouts() {
    return PayoutManager::Instance();
}
CurrencyManager& Wallet() {
    return CurrencyManager::Instance();
}
PoopShopManager& PoopShop() {
    return PoopShopManager::Instance();
}

// Every kind, with values that no new game holds, read back from the manager it names.
std::vector<EffectCase> AllKinds() {
    // The first test applies the rows in turn to the same game, so a row must not already be
    // brought to its end value by one above it. A read function has to ask for the same target as
    // its JSON: KeepMachineEffect names Bell and is read back as machine 2. Effects with two
    // fields use different numbers, so swapped fields show up.
    return {
        {R"({"AdrenalineEffect": {"SpeedBoostMultiplier": 3, "DurationInSeconds": 7}})",
         [] {
             return Reading{Gamblers().AdrenalineSpeedBoostMultiplier(), Gamblers().AdrenalineDuration()};
         },
         {3, 7}},
        {R"({"CoinCollectionMultiplierEffect": {"TargetCoinType": "Poop", "TargetEachCollectCount": 500,
             "CollectionMultiplier": 7}})",
         [] { return Reading{double(CoinsManager::Instance().GetCollectionMultiplierAt(CoinType::Poop, 500))}; },
         {7}},
        {R"({"CoinStarterBoostEffect": {"CoinType": "Poop", "BoostAmount": 40}})",
         [] { return Reading{double(Wallet().GetCoinBoost(CoinType::Poop))}; },
         {40}},
        {R"({"MuckoMachineLineUnlockEffect": {"TargetReelType": "Middle"}})",
         [] { return Reading{Flag(MuckoMachineManager::Instance().CurrentData().IsMiddleLineExtended)}; },
         {1}},
        {R"({"MuckoMachineLineUnlockEffect": {"TargetReelType": "Upper"}})",
         [] { return Reading{Flag(MuckoMachineManager::Instance().IsLineUnlocked(SlotReelType::Upper))}; },
         {1}},
        {R"({"MuckoMachineLineUnlockEffect": {"TargetReelType": "Lower"}})",
         [] { return Reading{Flag(MuckoMachineManager::Instance().IsLineUnlocked(SlotReelType::Lower))}; },
         {1}},
        {R"({"CurrencyCollectMultiplier": {"TargetCurrencyType": "Cosmetic", "CollectMultiplier": 3}})",
         [] { return Reading{double(Wallet().GetCollectMultiplier(CoinType::Cosmetic))}; },
         {3}},
        {R"({"DepletedMachinePayoutBoosterEffect": {"MachineID": 2, "TargetOutcome": "Jackpot",
             "BoostPercentage": 0.5}})",
         [] { return Reading{Payouts().GetDepletedPayoutMultiplier(2, SlotOutcomeType::Jackpot)}; },
         {0.5}},
        {R"({"EndGameMachineActivateEffect": {}})",
         [] { return Reading{Flag(StoryManager::Instance().IsEndGameMachineActive())}; },
         {1}},
        {R"({"GamblerAutoWakeUpEffect": {"AutoWakeUpDelay": 12}})",
         [] { return Reading{Gamblers().GetGamblerAutoWakeUp()}; },
         {12}},
        {R"({"GamblerPoopFrequencyBoostEffect": {"PoopFrequencyMultiplier": 1.5}})",
         [] { return Reading{Gamblers().GetPoopFrequencyMultiplier()}; },
         {1.5}},
        {R"({"GamblerSocializeEffect": {}})", [] { return Reading{Flag(Gamblers().IsSocializeWakeUpEnabled())}; }, {1}},
        {R"({"GamblerSpecialPoopChanceEffect": {"TargetPoopId": 12, "SpecialPoopChance": 0.25}})",
         [] { return Reading{Gamblers().GetSpecialPoopChance(12)}; },
         {0.25}},
        {R"({"GamblerSpinUntilOutcomeEffect": {"DesiredOutcome": "Jackpot"}})",
         [] { return Reading{double(Gamblers().GetDesiredSlotOutcome())}; },
         {double(SlotOutcomeType::Jackpot)}},
        {R"({"GamblerWakeUpSpeedBonusEffect": {"WakeUpSpeedBoost": 1.75, "WakeUpSpeedBoostDuration": 9}})",
         [] {
             return Reading{Gamblers().GetWakeUpSpeedBoost(), Gamblers().GetWakeUpSpeedBoostDuration()};
         },
         {1.75, 9}},
        {R"({"ItemDiscountEffect": {"TargetItemID": 2, "DiscountPercentage": 30}})",
         [] { return Reading{double(ItemsManager::Instance().GetDiscountPercentageForItem(2))}; },
         {30}},
        {R"({"ItemUnlockEffect": {"UnlockItemID": 8}})",
         [] { return Reading{Flag(ItemsManager::Instance().IsItemLocked(8))}; },
         {0}},
        {R"({"JackpotFrenzyMultiplierEffect": {"NewJackpotFrenzyMultiplier": 5}})",
         [] { return Reading{PoopShop().GetJackpotFrenzyMultiplier()}; },
         {5}},
        {R"({"KeepCurrencyEffect": {"CoinType": "Gold", "PercentageToKeep": 0.25}})",
         [] { return Reading{Wallet().PrestigeKeepPercentages().ValueOr(CoinType::Gold)}; },
         {0.25}},
        {R"({"KeepGamblerEffect": {"KeepPercentage": 0.4}})",
         [] { return Reading{Gamblers().PrestigeKeepPercentage()}; },
         {0.4}},
        {R"({"KeepMachineEffect": {"MachineID": "Bell", "KeepPercentage": 0.75}})",
         [] { return Reading{SlotMachinesManager::Instance().GetMachineKeepOnPrestige(2)}; },
         {0.75}},
        {R"({"KeepUpgradesEffect": {"UpgradeIDs": [101, 201]}})",
         [] {
             const UpgradesManager& upgrades = UpgradesManager::Instance();
             // Both ids are read, because an effect that stopped after the first would give {1,
             // 0}.
             return Reading{Flag(upgrades.IsKeptOnPrestige(101)), Flag(upgrades.IsKeptOnPrestige(201))};
         },
         {1, 1}},
        {R"({"MachineCountBasedPayoutMultiplierEffect": {"TargetMachineCount": 10, "TargetCoinType": "Gold",
             "PayoutIncreaseMultiplier": 0.2}})",
         [] { return Reading{Payouts().GetPayoutMultiplierBasedOnMachineCount(CoinType::Gold, 10)}; },
         {0.2}},
        {R"({"MachineOutcomeChanceIncreaserEffect": {"MachineID": 3, "OutcomeType": "Jackpot",
             "ChanceIncreasePercentage": 1.5}})",
         [] { return Reading{RngManager::Instance().GetMachineOutcomeChanceMultiplier(3, SlotOutcomeType::Jackpot)}; },
         {1.5}},
        {R"({"MachinePayoutIncreaseEffect": {"TargetMachineId": 1, "PayoutIncreaseMultiplier": 0.125}})",
         [] { return Reading{Payouts().GetPayoutMultiplier(1, SlotOutcomeType::NormalPayout)}; },
         {0.125}},
        {R"({"PassiveIncomeBasedOnCurrencyAmountEffect": {"TargetCurrencyType": "Gold",
             "OccurrenceIntervalInSeconds": 60, "IncomePercentagePerInterval": 0.01}})",
         [] { return Reading{Payouts().GetPassiveIncomeFraction(CoinType::Gold, 60.f)}; },
         {0.01f}},
        {R"({"SetGamblerSpinCountEffect": {"TargetSpinCount": 5}})",
         [] { return Reading{double(Gamblers().GetTargetSpinCount())}; },
         {5}},
        {R"({"SetMultiplierSkillEffect": {"MultiplierEffect": 3}})",
         [] { return Reading{double(PoopShop().GetDoubleBetMultiplier())}; },
         {3}},
        {R"({"SetSpeedBoosterSkillEffect": {"SpeedBoosterEffect": 4}})",
         [] { return Reading{PoopShop().GetSpeedBoostMultiplier()}; },
         {4}},
        {R"({"SpinAnimationSkipChanceEffect": {"MachineID": 1, "SkipChancePercentage": 0.25}})",
         [] { return Reading{SlotMachinesManager::Instance().GetSkipSpinAnimationChance(1)}; },
         {0.25}},
        {R"({"UnlockBoosterEffect": {"MuckoBoosterType": "SpinAll"}})",
         [] { return Reading{Flag(PoopShop().IsBoosterUnlocked(MuckoBoosterType::SpinAll))}; },
         {1}},
        {R"({"UnlockMuckoMachineEffect": {}})",
         [] { return Reading{Flag(MuckoMachineManager::Instance().CurrentData().IsMachineUnlocked)}; },
         {1}},
        {R"({"UnlockSpecialCharacterEffect": {"CharacterID": 1}})",
         [] { return Reading{Flag(SpecialCharacterManager::Instance().IsCharacterLocked(1))}; },
         {0}},
        {R"({"UpgradeDiscountEffect": {"TargetUpgradeID": 101, "DiscountPercentage": 15}})",
         [] { return Reading{double(UpgradesManager::Instance().GetDiscountForUpgrade(101))}; },
         {15}},
        {R"({"UpgradeUnlockEffect": {"UpgradeIDs": [701, 702]}})",
         [] {
             const UpgradesManager& upgrades = UpgradesManager::Instance();
             // These ask for the lock, so two zeros mean both are open. At least one must be
             // locked beforehand, or the row would equal its target from the start.
             return Reading{Flag(upgrades.IsUpgradeLocked(701)), Flag(upgrades.IsUpgradeLocked(702))};
         },
         {0, 0}},
        {R"({"VipTokenCapacityIncreaseEffect": {"TargetMachineID": 1, "CapacityIncreaseAmount": 5}})",
         // Counted above the store that the shipped wallet gives a Cherry machine.
         [] {
             // Reading the figure from the config keeps the expected value at 5 if the shipped
             // capacity changes: the difference is 0 before the effect and 5 after it.
             const Money shipped = LoadData<WalletConfig>("wallet").DefaultData.MachineVipTokenCapacity.at(1);
             return Reading{double(Wallet().GetVipTokenCapacityForMachine(1) - shipped)};
         },
         {5}},
        {R"({"VipTokenPayoutMultiplierChanceEffect": {"MachineID": 1, "MultiplierChancePercentage": 0.1,
             "MultiplierAmount": 3}})",
         [] {
             return Reading{Payouts().GetVipTokenPayoutMultiplierChance(1),
                            double(Payouts().GetVipTokenPayoutMultiplier(1))};
         },
         {0.1f, 3}},
    };
}

// Takes the name from the parsed effect, not from the JSON text, and copies it into a string
// before the temporary list is destroyed. The row must hold an effect, as front() needs one.
std::string KindOf(const EffectCase& row) {
    return std::string(ReadEffects("[" + row.json + "]").front()->KindName());
}

class SkillEffectTest : public GameTest {
protected:
    SkillEffectTest() { Launch(); }
};

TEST_F(SkillEffectTest, EveryKindSetsWhatItNamesInItsTargetManager) {
    // A Dragon on the floor, so that only the prestige lock keeps its upgrades locked.
    ItemsManager::Instance().IncrementStackSizeForItem(MachineId(SlotMachineType::Dragon), 1);
    // A set, because the three Mucko line rows share one kind: 37 rows come down to 35 names.
    std::set<std::string> kinds;
    for (const EffectCase& row : AllKinds()) {
        const std::string kind = KindOf(row);
        kinds.insert(kind);
        const Reading before = row.read();
        // A row that already reads as its target would pass even if the effect did nothing, so
        // that fails the test too.
        EXPECT_NE(before, row.after) << kind << " would show nothing";
        ReadEffects("[" + row.json + "]").front()->ApplyEffect();
        // The tolerance covers values kept as float: 0.4 becomes about 0.400000006, far inside
        // 1e-6.
        EXPECT_THAT(row.read(), testing::Pointwise(testing::DoubleNear(1e-6), row.after)) << kind;
    }
    EXPECT_EQ(kinds.size(), 35u);
    const std::vector<std::string_view> names = SkillEffectKindNames();
    // Compared with the kinds the game itself lists, so a new kind without a row here makes the
    // test fail.
    EXPECT_EQ(kinds, std::set<std::string>(names.begin(), names.end()));
}

// Both lists hold the same shares in opposite order. Keeping the last value would give 0.1 for the
// first list, keeping the first value 0.1 for the second, and adding 0.35 for both; taking the
// largest gives 0.25 twice.
TEST_F(SkillEffectTest, KeepSharesTakeTheLargestWhateverTheOrder) {
    // CoinType is left out and the share is read under Gold, so the test also relies on Gold being
    // the default.
    for (const auto* order : {R"([{"KeepCurrencyEffect": {"PercentageToKeep": 0.25}},
                                   {"KeepCurrencyEffect": {"PercentageToKeep": 0.1}},
                                   {"KeepGamblerEffect": {"KeepPercentage": 0.25}},
                                   {"KeepGamblerEffect": {"KeepPercentage": 0.1}}])",
                              R"([{"KeepCurrencyEffect": {"PercentageToKeep": 0.1}},
                                   {"KeepCurrencyEffect": {"PercentageToKeep": 0.25}},
                                   {"KeepGamblerEffect": {"KeepPercentage": 0.1}},
                                   {"KeepGamblerEffect": {"KeepPercentage": 0.25}}])"}) {
        // The second list needs a new game, or the 0.25 still held from the first could hide a
        // wrong result.
        Launch();
        for (const auto& effect : ReadEffects(order))
            effect->ApplyEffect();
        EXPECT_FLOAT_EQ(Wallet().PrestigeKeepPercentages().ValueOr(CoinType::Gold), 0.25f);
        EXPECT_FLOAT_EQ(Gamblers().PrestigeKeepPercentage(), 0.25f);
    }
}

TEST_F(SkillEffectTest, AMuckoLineBeyondTheThreeOpensNothing) {
    MuckoMachineLineUnlockEffect effect;
    // Lines go by name in the JSON, so a value that is none of the three is made here with a cast.
    effect.TargetReelType = static_cast<SlotReelType>(7);
    const std::string before = MuckoMachineManager::Instance().CapturePayload();
    effect.ApplyEffect();
    EXPECT_EQ(MuckoMachineManager::Instance().CapturePayload(), before);
}

TEST(SkillEffectListTest, ABadEntryIsNamedWithItsPlace) {
    // Each pair is a bad list and a piece of the message it must cause. Places count from zero, so
    // [1] is the second entry. The third case misspells KeepPercentage, which must be refused by
    // name and not passed over.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"([{"KeepCurrencyEffect": {}}, {"KeepTheCatEffect": {}}])", "[1].KeepTheCatEffect: is not a known"},
        {R"([{"KeepCurrencyEffect": {}, "KeepGamblerEffect": {}}])", "[0]: must name exactly one effect kind"},
        {R"([{"KeepGamblerEffect": {"KeepPercent": 1}}])", "KeepPercent"},
        {R"([{"KeepMachineEffect": {"MachineID": "Banana"}}])", "MachineID"},
    };
    for (const auto& [json, problem] : cases) {
        try {
            ReadEffects(json);
            // Reached when the bad list was accepted. An exception of another type is not caught
            // below and fails the test by itself.
            ADD_FAILURE() << json << " was read";
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(problem)) << json;
        }
    }
}

// Every node of the real tree bought, the reboot carried out and the game started again: the values the effects set
// are those of one application each, so an effect that adds up shows no double.
TEST_F(SkillEffectTest, ARebootAndARestartApplyEachEffectOnce) {
    // Runs just the read functions. The JSON and target values of the rows play no part, as the
    // shipped tree sets its own amounts.
    const auto snapshot = [] {
        std::vector<Reading> all;
        for (const EffectCase& row : AllKinds())
            all.push_back(row.read());
        all.push_back({Payouts().GetPayoutMultiplier(1, SlotOutcomeType::NormalPayout),
                       Payouts().GetPayoutMultiplierBasedOnMachineCount(CoinType::Gold, 10),
                       Payouts().GetPassiveIncomeFraction(CoinType::Gold, 60.f),
                       double(Wallet().GetCollectMultiplier(CoinType::Gold)),
                       double(Wallet().GetVipTokenCapacityForMachine(1)),
                       double(Wallet().GetVipTokenCapacityForMachine(3))});
        return all;
    };
    const std::vector<Reading> fresh = snapshot();
    RebootManager& reboot = RebootManager::Instance();
    // Buying applies a node's effects at once, so the next snapshot already shows the whole tree.
    for (const PrestigeSkillNodeData& node : reboot.GetAllPrestigeSkills())
        reboot.UnlockPrestigeSkill(node.SkillID);
    const std::vector<Reading> bought = snapshot();
    // If buying changed nothing, the equal snapshots below would prove nothing.
    EXPECT_NE(bought, fresh);
    // One application gives a tenth, a second would show 0.2. The f matters: EXPECT_DOUBLE_EQ
    // allows 4 units in the last place of a double, and the double 0.1 is further than that from
    // 0.1f.
    EXPECT_DOUBLE_EQ(Payouts().GetPayoutMultiplier(1, SlotOutcomeType::NormalPayout), 0.1f);

    StateManager::Instance().ChangeState<RebootState>();
    reboot.TriggerPrestige();
    Step(2);
    // Compared exactly, without a tolerance: the effects must be neither lost in the reboot nor
    // added on top of themselves.
    EXPECT_EQ(snapshot(), bought);

    Launch();
    // The manager is fetched again after the launch, not used through the earlier reference. The
    // count shows that the bought nodes came back.
    EXPECT_EQ(RebootManager::Instance().GetUnlockedPrestigeSkillIDs().size(),
              RebootManager::Instance().GetAllPrestigeSkills().size());
    EXPECT_EQ(snapshot(), bought);
}

} // namespace
} // namespace velmora
