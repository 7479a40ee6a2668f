/*
 * Checks how upgrades are bought, valued, priced, locked, reset and saved, then the texts they
 * show and the reading of the catalogue. The first call of Manager() launches the game and puts
 * six upgrades owned by the fixture in place of the authored ones. The manager gets their
 * addresses, so a test may still change a price, a maximum or a trait afterwards and see the
 * effect. Buy raises levels by id, and the results are read back through the manager. Tests of the
 * authored catalogue, of a second launch and of loading errors start the game themselves, and the
 * value texts need no game.
 */
#include "core/save/local_data_service.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_types.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "support/test_game.hpp"

#include <limits>

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Sets only the id and the number of levels and leaves the rest at its defaults for the caller to
// fill in. With 10 levels, one level is a tenth of the way along the curve.
template <class Kind>
Kind Upgrade(int id, int maxStackSize = 10) {
    Kind upgrade;
    upgrade.DatabaseID = id;
    upgrade.MaxStackSize = maxStackSize;
    return upgrade;
}

// Reads the trait as the catalogue file holds it.
template <class Trait>
void AddTrait(BaseUpgradeData& upgrade, const std::string& json) {
    // Cuts off the namespace, so velmora::ItemDependencyTrait becomes ItemDependencyTrait. In a
    // name without a colon rfind gives npos, adding 1 wraps it to 0, and the whole name is kept.
    const std::string_view name = TypeName<Trait>().substr(TypeName<Trait>().rfind(':') + 1);
    // Doubled braces are literal ones to fmt, so a trait T with the json {} is read from {"T":
    // {}}. Reading a second trait keeps the first, which the item dependency test relies on.
    upgrade.Traits.Read(DataNode::Parse(fmt::format(R"({{"{}": {}}})", name, json), "test", DataDialect::Content));
}

// A small catalogue of each kind, swapped in for the authored one.
class UpgradesTest : public GameTest {
protected:
    // Chooses ranges with even steps. A default Curve runs straight from base to maximum, so
    // payout rises by 0.2 a level from 1 to 3 and efficiency by 0.1 from 0.5 to 1.5. The upgrades
    // prestige and dependent stay bare until a test gives them a trait.
    UpgradesTest() {
        payout.UpgradeType = SlotMachineUpgradeType::BaseRewardPaymentIncrease;
        payout.TargetSlotMachineID = MachineId(SlotMachineType::Bell);
        payout.UpgradeGroupType = UpgradeGroupType::BellMachine;
        payout.BaseValue = 1.f;
        payout.MaxValue = 3.f;
        payout.ValueCurve = Curve();
        efficiency.UpgradeType = GamblerUpgradeType::EfficiencyBoost;
        efficiency.BaseValue = 0.5f;
        efficiency.MaxValue = 1.5f;
        efficiency.ProgressCurve = Curve();
        collect.UpgradeType = CursorUpgradeType::HoverToCollect;
        collect.BaseValue = 2.f;
        radius.UpgradeType = CursorUpgradeType::HoverRadiusExpand;
        radius.BaseValue = 1.f;
        radius.MaxValue = 2.f;
        radius.ProgressionCurve = Curve();
    }

    // Launches once and returns the same manager from then on, so it does not matter whether a
    // test starts with Manager() or Buy. A test that also uses the items or the tutorial calls
    // this first, because it is what starts the game.
    UpgradesManager& Manager() {
        if (!_manager) {
            LaunchEmpty();
            _manager = &UpgradesManager::Instance();
            // The manager works with these very objects: the purchase event hands out &payout
            // itself.
            _manager->SetUpgrades({&payout, &efficiency, &collect, &radius, &prestige, &dependent});
        }
        return *_manager;
    }

    // Raises the level one step at a time and is not held back by MaxStackSize, so a test can also
    // go past the last level.
    void Buy(int id, int levels = 1) {
        for (int level = 0; level < levels; ++level)
            Manager().UpdateLevelByDatabaseId(id);
    }

    SlotMachineUpgradeData payout = Upgrade<SlotMachineUpgradeData>(10);
    GamblerUpgradeData efficiency = Upgrade<GamblerUpgradeData>(20);
    CursorUpgradeData collect = Upgrade<CursorUpgradeData>(30);
    CursorUpgradeData radius = Upgrade<CursorUpgradeData>(31);
    GamblerUpgradeData prestige = Upgrade<GamblerUpgradeData>(40);
    GamblerUpgradeData dependent = Upgrade<GamblerUpgradeData>(50);

private:
    UpgradesManager* _manager = nullptr;
};

TEST_F(UpgradesTest, SavesLevelsAsKeyValuePairsAndReadsThemBack) {
    Buy(10, 2);
    Buy(30);
    Manager().SetPreferenceForHidingMaxUpgrades(true);
    const std::string saved = Manager().CapturePayload();
    // Only upgrades that were bought have an entry; the others are simply absent.
    EXPECT_EQ(saved, R"({"UpgradeLevels":[{"key":10,"value":2},{"key":30,"value":1}],"HideMaxedUpgrades":true})");

    UpgradesManager& manager = Manager();
    // Restoring replaces the record and does not merge it: upgrade 10 falls back to 0, and the
    // flag that is missing from the text falls back to false.
    manager.RestoreStateFromJson(R"({"UpgradeLevels":[{"key":31,"value":4}]})");
    EXPECT_EQ(manager.GetLevelByDatabaseId(10), 0);
    EXPECT_EQ(manager.GetLevelByDatabaseId(31), 4);
    EXPECT_FALSE(manager.IsHidingMaxedOnes());
    manager.RestoreStateFromJson(saved);
    EXPECT_EQ(manager.CapturePayload(), saved);

    const LogCapture log;
    // Text that cannot be read leaves an empty record, not the levels that were restored just
    // before.
    manager.RestoreStateFromJson("{not json");
    EXPECT_FALSE(manager.DidUpgradedAnything());
}

TEST_F(UpgradesTest, ALevelBoughtInOneGameIsThereInTheNext) {
    Launch();
    UpgradesManager::Instance().UpdateLevelByDatabaseId(101);
    UpgradesManager::Instance().UpdateLevelByDatabaseId(101);
    // The save has to be finished before the file is read and the game launched again. If it
    // failed, the checks below would say nothing, so the test ends here.
    ASSERT_TRUE(Await(Service<LocalDataService>().SaveAll()));
    EXPECT_THAT(Data.Read("local/UpgradeProgress.json"), testing::HasSubstr(R"({"key":101,"value":2})"));
    Launch();
    EXPECT_TRUE(UpgradesManager::Instance().IsInitialized());
    EXPECT_EQ(UpgradesManager::Instance().GetLevelByDatabaseId(101), 2);
}

TEST_F(UpgradesTest, ReadsValuesByLevelThroughTheCurves) {
    UpgradesManager& manager = Manager();
    const int bell = MachineId(SlotMachineType::Bell);
    constexpr auto kPayout = SlotMachineUpgradeType::BaseRewardPaymentIncrease;
    // Level 0 answers the curve's start, not 0; a missing upgrade answers 0 and the caller's default.
    EXPECT_FLOAT_EQ(manager.GetCurrentValueForSlotMachineUpgrade(bell, kPayout), 1.f);
    EXPECT_FLOAT_EQ(manager.GetCursorUpgradeFloatValue(CursorUpgradeType::HoverRadiusExpand), 1.f);
    // Before the first purchase the multiplier is 0 here and not the BaseValue of 0.5, unlike the
    // two values above it.
    EXPECT_FLOAT_EQ(manager.GetGamblerUpgradeLevelMultiplier(GamblerUpgradeType::EfficiencyBoost, 0.f), 0.f);
    EXPECT_FLOAT_EQ(manager.GetCurrentValueForSlotMachineUpgrade(MachineId(SlotMachineType::Cherry), kPayout), 0.f);
    EXPECT_FLOAT_EQ(manager.GetCursorUpgradeFloatValue(CursorUpgradeType::Remodelling), 0.f);
    // No upgrade in the small catalogue has this type, so the 7 can only be the default that was
    // passed in.
    EXPECT_FLOAT_EQ(manager.GetGamblerUpgradeLevelMultiplier(GamblerUpgradeType::AutoCoinCollectorUnlock, 7.f), 7.f);

    Buy(10, 5);
    Buy(20);
    // 30 purchases against a maximum of 10.
    Buy(31, 30);
    EXPECT_EQ(manager.GetCurrentLevelForSlotMachineUpgrade(bell, kPayout), 5);
    // 1 + (3 - 1) * 5 / 10 = 2. For the gambler below, one level gives 0.5 + (1.5 - 0.5) * 1 / 10
    // = 0.6.
    EXPECT_FLOAT_EQ(manager.GetCurrentValueForSlotMachineUpgrade(bell, kPayout), 2.f);
    EXPECT_FLOAT_EQ(manager.GetGamblerUpgradeLevelMultiplier(GamblerUpgradeType::EfficiencyBoost, 0.f), 0.6f);
    // Past the last level the curve stays at its end.
    EXPECT_FLOAT_EQ(manager.GetCursorUpgradeFloatValue(CursorUpgradeType::HoverRadiusExpand), 2.f);
    // Still at level 0, this upgrade already answers its BaseValue of 2.
    EXPECT_EQ(manager.GetCursorUpgradeValue(CursorUpgradeType::HoverToCollect), 2);
    EXPECT_EQ(manager.GetGamblerUpgradeLevel(GamblerUpgradeType::EfficiencyBoost), 1);
}

TEST_F(UpgradesTest, CursorPriceTakesItsDiscountRoundedHalfToEvenAndStaysWithinAnInt) {
    collect.BasePrice = 10;
    UpgradesManager& manager = Manager();
    EXPECT_EQ(manager.GetCursorUpgradePrice(CursorUpgradeType::HoverToCollect), 10);
    // 10 less 25% is 7.5, a tie that goes to the even neighbour, 8.
    manager.SetDiscountForUpgrade(30, 25);
    EXPECT_EQ(manager.GetDiscountForUpgrade(30), 25);
    EXPECT_EQ(manager.GetCursorUpgradePrice(CursorUpgradeType::HoverToCollect), 8);
    // Past 100% it is free: a negative price would pay the player for buying.
    manager.SetDiscountForUpgrade(30, 150);
    EXPECT_EQ(manager.GetCursorUpgradePrice(CursorUpgradeType::HoverToCollect), 0);
    manager.SetDiscountForUpgrade(30, 25);
    // Three quarters of this is 7'500'000'000, which no int can hold, so the price must stop at
    // the largest int and not wrap round.
    collect.BasePrice = 10'000'000'000;
    EXPECT_EQ(manager.GetCursorUpgradePrice(CursorUpgradeType::HoverToCollect), std::numeric_limits<int>::max());
    // The small catalogue has no upgrade of this type. The answer is 0, the same number as for an
    // upgrade that is free.
    EXPECT_EQ(manager.GetCursorUpgradePrice(CursorUpgradeType::HoverToSpin), 0);
}

TEST_F(UpgradesTest, LocksFollowTheListAndTheDependencies) {
    struct Case {
        const char* dependency;
        std::vector<int> bought;
        bool locked;
    };
    // Without MustAllBeOwned the whole list is needed, so owning 10 alone keeps the upgrade
    // locked, and an empty list asks for nothing.
    const std::vector<Case> cases{
        {R"({"RequiredUpgradeIDs": [10, 20]})", {10}, true},
        {R"({"RequiredUpgradeIDs": [10, 20]})", {10, 20}, false},
        {R"({"RequiredUpgradeIDs": []})", {}, false},
        {R"({"RequiredUpgradeIDs": [10, 20], "MustAllBeOwned": false})", {}, true},
        {R"({"RequiredUpgradeIDs": [10, 20], "MustAllBeOwned": false})", {20}, false},
        // Owning nothing of an empty list of which any will do keeps it locked for good.
        {R"({"RequiredUpgradeIDs": [], "MustAllBeOwned": false})", {10, 20}, true},
    };
    for (const Case& test : cases) {
        dependent.Traits = {};
        AddTrait<UpgradeDependencyTrait>(dependent, test.dependency);
        // Takes back the levels bought in the case before. The fourth case expects a lock with
        // nothing owned, and the 10 and 20 of earlier cases would open it.
        Manager().ResetEntity();
        for (const int id : test.bought)
            Buy(id);
        EXPECT_EQ(Manager().IsUpgradeLocked(50), test.locked) << test.dependency << " with " << test.bought.size();
    }
    // An id outside the catalogue is not locked, although IsUpgradeUnknown answers true for it.
    EXPECT_FALSE(Manager().IsUpgradeLocked(99));
}

TEST_F(UpgradesTest, PrestigeUpgradesStayLockedUntilUnlockedAndComeBackLockedAfterAFullReset) {
    // The trait needs no fields; having it is enough to lock the upgrade.
    AddTrait<PrestigeUnlockableUpgradeTrait>(prestige, "{}");
    UpgradesManager& manager = Manager();
    manager.ResetEntity();
    EXPECT_TRUE(manager.IsUpgradeLocked(40));

    int updates = 0;
    const Subscription subscription = manager.OnUpgradesUpdated.Subscribe([&] { ++updates; });
    manager.UnlockUpgrade(40);
    // The upgrade is already unlocked, so this call must not announce anything.
    manager.UnlockUpgrade(40);
    EXPECT_FALSE(manager.IsUpgradeLocked(40));
    EXPECT_EQ(updates, 1);

    manager.SetDiscountForUpgrade(40, 30);
    manager.KeepUpgradesOnPrestige({10});
    Buy(10);
    manager.ResetEntity();
    // A full reset goes further than a reboot: the discount is dropped too, and upgrade 10 loses
    // its level although it was on the keep list.
    EXPECT_TRUE(manager.IsUpgradeLocked(40));
    EXPECT_EQ(manager.GetDiscountForUpgrade(40), 0);
    EXPECT_FALSE(manager.DidUpgradedAnything());
    // The keep list went with the reset.
    Buy(10);
    // Upgrade 10 is at level 1 again, and a keep list that had survived the reset would carry it
    // through this reboot.
    manager.OnRebootReset();
    EXPECT_EQ(manager.GetLevelByDatabaseId(10), 0);
}

TEST_F(UpgradesTest, ARebootForgetsTheLevelsThatAreNotKept) {
    UpgradesManager& manager = Manager();
    Buy(10, 3);
    Buy(20, 2);
    Buy(30);
    manager.SetPreferenceForHidingMaxUpgrades(true);
    manager.SetDiscountForUpgrade(31, 10);
    // Neither an id that has no level nor one that is named twice may disturb the list; 20 still
    // keeps exactly its 2 levels.
    manager.KeepUpgradesOnPrestige({20, 99});
    manager.KeepUpgradesOnPrestige({20});
    int updates = 0;
    const Subscription subscription = manager.OnUpgradesUpdated.Subscribe([&] { ++updates; });

    manager.OnRebootReset();
    // Two upgrades lose their levels, but listeners hear of the reboot once.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(manager.GetLevelByDatabaseId(10), 0);
    EXPECT_EQ(manager.GetLevelByDatabaseId(20), 2);
    EXPECT_EQ(manager.GetLevelByDatabaseId(30), 0);
    // The preference and the discount outlast a reboot, so they must not be cleared together with
    // the levels.
    EXPECT_TRUE(manager.IsHidingMaxedOnes());
    EXPECT_EQ(manager.GetDiscountForUpgrade(31), 10);
    EXPECT_TRUE(manager.DidUpgradedAnything());

    // The restored record has no level for 20, and 10 is not on the keep list, so the reboot
    // leaves nothing behind.
    manager.RestoreStateFromJson(R"({"UpgradeLevels":[{"key":10,"value":1}]})");
    manager.OnRebootReset();
    EXPECT_FALSE(manager.DidUpgradedAnything());
}

TEST_F(UpgradesTest, APurchaseTellsTheShopWhatWasBoughtAndItsNewLevel) {
    UpgradesManager& manager = Manager();
    std::vector<std::pair<const BaseUpgradeData*, int>> purchases;
    int updates = 0;
    const Subscription bought = manager.OnUpgradePurchased.Subscribe([&](const BaseUpgradeData* upgrade, int level) {
        // Pins the order of the two events. At the first purchase updates is already 1 while
        // purchases is still empty, so whoever hears of a purchase knows that the update has gone
        // out.
        EXPECT_EQ(updates, static_cast<int>(purchases.size()) + 1) << "the update comes first";
        purchases.emplace_back(upgrade, level);
    });
    const Subscription updated = manager.OnUpgradesUpdated.Subscribe([&] { ++updates; });
    Buy(10, 2);
    // An id outside the catalogue still counts.
    Buy(77);
    EXPECT_EQ(manager.GetLevelByDatabaseId(77), 1);
    // Upgrade 77 has no data to point to, so a listener must be ready for nullptr next to a valid
    // level.
    EXPECT_THAT(purchases, ElementsAre(Pair(&payout, 1), Pair(&payout, 2), Pair(nullptr, 1)));

    manager.SetPreferenceForHidingMaxUpgrades(true);
    manager.OnDifficultyChanged(GameDifficultyType::ClickAddicted);
    // Three purchases, the changed preference and the changed difficulty make five.
    EXPECT_EQ(updates, 5);
}

TEST_F(UpgradesTest, OnlyBuyingHoverToCollectEndsTheTiredOfClickingTutorial) {
    UpgradesManager& manager = Manager();
    // A reference to the live data, so each check below sees the current state without fetching it
    // again.
    const TutorialManagerData& tutorial = TutorialManager::Instance().Data();
    // Another cursor upgrade first and a slot machine upgrade after it: neither may complete the
    // tutorial.
    Buy(31);
    EXPECT_FALSE(tutorial.TiredOfClickingTutorialCompleted);
    Buy(10);
    EXPECT_FALSE(tutorial.TiredOfClickingTutorialCompleted);
    Buy(30);
    EXPECT_TRUE(tutorial.TiredOfClickingTutorialCompleted);
    EXPECT_EQ(manager.GetCursorUpgradeLevel(CursorUpgradeType::HoverToCollect), 1);
}

TEST_F(UpgradesTest, UnknownOnlyWhileTheItemOfTheCurrentLevelIsHidden) {
    UpgradesManager& manager = Manager();
    ItemsManager& items = ItemsManager::Instance();
    Await(items.Initialize());
    const int dragon = MachineId(SlotMachineType::Dragon);
    // The steps below mean something only if the dragon starts out hidden, so the test ends here
    // if it does not.
    ASSERT_FALSE(items.IsItemVisible(dragon));
    EXPECT_TRUE(manager.IsUpgradeUnknown(99));
    EXPECT_FALSE(manager.IsUpgradeUnknown(30));
    // Only level 1 is tied to the dragon, so the answer has to change with the level that has been
    // reached.
    AddTrait<LevelBasedItemDependency>(collect, fmt::format(R"({{"LevelToItemIdMap": {{"1": {}}}}})", dragon));
    EXPECT_FALSE(manager.IsUpgradeUnknown(30)) << "level 0 is not mapped";
    Buy(30);
    EXPECT_TRUE(manager.IsUpgradeUnknown(30));
    items.UnlockItemByID(dragon);
    EXPECT_FALSE(manager.IsUpgradeUnknown(30));
    // Level 2 has no entry in the map, so the upgrade stays known whatever the reset does to the
    // dragon.
    Buy(30);
    items.ResetEntity();
    EXPECT_FALSE(manager.IsUpgradeUnknown(30));
}

TEST_F(UpgradesTest, AnItemDependencyLocksWhileThatItemIsMissingFromTheFloor) {
    UpgradesManager& manager = Manager();
    // The manager already holds payout at this point, so IsUpgradeLocked has to look at the traits
    // when it is called.
    AddTrait<ItemDependencyTrait>(payout, R"({"DependentItemIds": [2, 4]})");
    // It wins over an upgrade dependency that would unlock.
    AddTrait<UpgradeDependencyTrait>(payout, R"({"RequiredUpgradeIDs": []})");
    ItemsManager& items = ItemsManager::Instance();
    // One of the two items is not enough; both must be on the floor.
    items.IncrementStackSizeForItem(2, 1);
    EXPECT_TRUE(manager.IsUpgradeLocked(10));
    items.IncrementStackSizeForItem(4, 2);
    EXPECT_FALSE(manager.IsUpgradeLocked(10));
    // The lock follows the present stacks and does not open for good: without item 2 it closes
    // again, though item 4 is still there.
    items.DecrementStackSizeForItem(2, 1);
    EXPECT_TRUE(manager.IsUpgradeLocked(10));
}

TEST_F(UpgradesTest, AGroupIsMaxedWhenItHasUpgradesAndAllAreAtTheirMaximum) {
    UpgradesManager& manager = Manager();
    // The fixture names no group for collect and radius, and they count as Cursor all the same.
    collect.MaxStackSize = 1;
    radius.MaxStackSize = 2;
    // That all upgrades are at their maximum is true of an empty group as well, so a group without
    // upgrades must be answered separately.
    EXPECT_FALSE(manager.IsGroupMaxed(UpgradeGroupType::DragonMachine));
    Buy(30);
    Buy(31);
    // Upgrade 30 is at 1 of 1, but 31 is only at 1 of 2.
    EXPECT_FALSE(manager.IsGroupMaxed(UpgradeGroupType::Cursor));
    // Takes 31 to level 3 of 2, so a level past the maximum must count as maxed too.
    Buy(31, 2);
    EXPECT_TRUE(manager.IsGroupMaxed(UpgradeGroupType::Cursor));
    EXPECT_FALSE(manager.IsGroupMaxed(UpgradeGroupType::BellMachine));
}

TEST(UpgradeDataTest, ValueTextsSayWhatEachKindShows) {
    SlotMachineUpgradeData machine = Upgrade<SlotMachineUpgradeData>(1, 4);
    machine.ValueCurve = Curve();
    GamblerUpgradeData gambler = Upgrade<GamblerUpgradeData>(2, 4);
    gambler.ProgressCurve = Curve();
    // With 6 levels and a range from 1 to 4, level 1 is worth 1.5, which the table below expects
    // as 50% over the base.
    CursorUpgradeData cursor = Upgrade<CursorUpgradeData>(3, 6);
    cursor.ProgressionCurve = Curve();
    // The kind is a step to run and not a stored value, because the three classes have different
    // enums for their types. The reference points at one of the three objects above, which the
    // cases share.
    struct Case {
        BaseUpgradeData& upgrade;
        std::function<void()> kind;
        float baseValue, maxValue;
        int level;
        std::string text;
    };
    auto values = [](auto& upgrade, float base, float max) {
        upgrade.BaseValue = base;
        upgrade.MaxValue = max;
    };
    // The type is captured by value, since the parameter is gone once the outer lambda returns.
    // The machine is captured by reference, so the step changes the object that the case reads.
    const auto slot = [&](SlotMachineUpgradeType type) { return [&, type] { machine.UpgradeType = type; }; };
    const auto gamb = [&](GamblerUpgradeType type) { return [&, type] { gambler.UpgradeType = type; }; };
    const auto curs = [&](CursorUpgradeType type) { return [&, type] { cursor.UpgradeType = type; }; };
    // Chances are shown as the change from the base in percent. From 1 to 3, level 1 of 4 is 1.5
    // and reads "50.00"; from 1 to 0.5, level 2 is 0.75 and reads "25.00", while a rise in the
    // chance of nothing reads "0". A base reward of 2.5 is shown as "2", without its fraction.
    const std::vector<Case> cases{
        {machine, slot(SlotMachineUpgradeType::JackpotChanceIncrease), 1.f, 3.f, 1, "50.00"},
        {machine, slot(SlotMachineUpgradeType::JackpotChanceIncrease), 0.5f, 0.5f, 1, "0.00"},
        {machine, slot(SlotMachineUpgradeType::NothingResultChanceDecrease), 1.f, 0.5f, 2, "25.00"},
        {machine, slot(SlotMachineUpgradeType::NothingResultChanceDecrease), 1.f, 1.5f, 2, "0"},
        {machine, slot(SlotMachineUpgradeType::BaseRewardPaymentIncrease), 0.f, 10.f, 1, "2"},
        {gambler, gamb(GamblerUpgradeType::EfficiencyBoost), 0.f, 1.f, 1, "25.00"},
        {gambler, gamb(GamblerUpgradeType::AutoCoinCollectorUnlock), 0.f, 0.f, 2, "<sprite name=Gold_Icon> 100"},
        // The reach stops at the last level.
        {gambler, gamb(GamblerUpgradeType::AutoCoinCollectorUnlock), 0.f, 0.f, 9, "<sprite name=Gold_Icon> 1K"},
        {gambler, gamb(GamblerUpgradeType::BellSlotMachineUnlock), 1.5f, 1.5f, 0, "1.5"},
        {cursor, curs(CursorUpgradeType::Remodelling), 0.f, 0.f, 0, "<sprite name=Cherry_TextIcon> "},
        {cursor, curs(CursorUpgradeType::HoverToSpin), 0.f, 0.f, 3, "<sprite name=Clover_TextIcon> "},
        {cursor, curs(CursorUpgradeType::Remodelling), 0.f, 0.f, 6, "<sprite name=Dragon_TextIcon> "},
        {cursor, curs(CursorUpgradeType::Remodelling), 0.f, 6.f, 7, "6"},
        {cursor, curs(CursorUpgradeType::HoverRadiusExpand), 1.f, 4.f, 1, "50.00"},
        {cursor, curs(CursorUpgradeType::HoverToCollect), 0.f, 0.f, 0, "<sprite name=Gold_Icon> 1"},
        {cursor, curs(CursorUpgradeType::HoverToCollectPoop), 1.f, 1.f, 1, "1"},
    };
    for (const Case& test : cases) {
        // Must come before the text is asked for, because the shared object still has the type of
        // an earlier case.
        test.kind();
        values(machine, test.baseValue, test.maxValue);
        values(gambler, test.baseValue, test.maxValue);
        values(cursor, test.baseValue, test.maxValue);
        EXPECT_EQ(test.upgrade.GetValueForStackSizeAsText(test.level), test.text) << test.text;
    }
    // Plain base data has no value of its own to show, so it answers with a fixed text and 0.
    EXPECT_EQ(BaseUpgradeData().GetValueForStackSizeAsText(1), "N/A");
    EXPECT_EQ(BaseUpgradeData().GetValueForStackSize(1), 0.f);

    machine.TargetSlotMachineID = MachineId(SlotMachineType::Dice);
    EXPECT_EQ(machine.GetMachineTextIcon(), "<sprite name=Dice_TextIcon>");
    // An id that belongs to no machine goes into the tag as a number, so the text still names
    // something.
    machine.TargetSlotMachineID = 4;
    EXPECT_EQ(machine.GetMachineTextIcon(), "<sprite name=4_TextIcon>");
}

TEST_F(UpgradesTest, TheCatalogueCoversEveryEffectWithCheapFirstSteps) {
    // Instance() is used here and not Manager(), which would swap the small catalogue in for the
    // authored one.
    LaunchEmpty();
    const UpgradesManager& manager = UpgradesManager::Instance();
    for (const SlotMachineType kind : {SlotMachineType::Cherry, SlotMachineType::Bell, SlotMachineType::Diamond,
                                       SlotMachineType::Clover, SlotMachineType::Dice, SlotMachineType::Dragon})
        for (const auto type :
             {SlotMachineUpgradeType::BaseRewardPaymentIncrease, SlotMachineUpgradeType::NothingResultChanceDecrease,
              SlotMachineUpgradeType::JackpotChanceIncrease, SlotMachineUpgradeType::JackpotRewardIncrease}) {
            const SlotMachineUpgradeData* upgrade = manager.GetMachineUpgradeData(MachineId(kind), type);
            // Names the missing pair and ends the test before the next line would read through a
            // null pointer.
            ASSERT_TRUE(upgrade) << EnumName(kind) << " " << EnumName(type);
            // The group values follow the order of the machines but start one lower, so the
            // machine of order 1 belongs to the group with the value 0. Reordering either side
            // fails here.
            EXPECT_EQ(static_cast<int>(upgrade->UpgradeGroupType), MachineOrder(MachineId(kind)) - 1);
        }
    int cursorTypes = 0;
    int gamblerTypes = 0;
    for (const BaseUpgradeData* upgrade : manager.GetAvailableUpgrades()) {
        // A cast that succeeds counts as 1, so these are numbers of upgrades; adding one of either
        // kind to the catalogue changes the totals expected below.
        cursorTypes += dynamic_cast<const CursorUpgradeData*>(upgrade) != nullptr;
        gamblerTypes += dynamic_cast<const GamblerUpgradeData*>(upgrade) != nullptr;
        // A maxed upgrade shows its last level's icon, not the first.
        if (const auto* icons = upgrade->GetTrait<LevelIconOverrideTrait>()) {
            // The range includes the maximum, so an upgrade with 6 levels needs seven icons, for
            // levels 0 to 6.
            for (int level = 0; level <= upgrade->MaxStackSize; ++level)
                EXPECT_TRUE(icons->LevelIcons.contains(level)) << upgrade->DatabaseID << " at " << level;
        }
    }
    EXPECT_EQ(cursorTypes, 5);
    EXPECT_EQ(gamblerTypes, 7);

    const auto* cherryPayout = manager.GetMachineUpgradeData(MachineId(SlotMachineType::Cherry),
                                                             SlotMachineUpgradeType::BaseRewardPaymentIncrease);
    // Stack size 0 gives the price of the first purchase. The loop above has already made sure
    // that this entry exists, so the pointer is read without another check.
    EXPECT_LE(cherryPayout->GetPriceForStackSize(0), 25);
    EXPECT_LE(manager.GetCursorUpgradePrice(CursorUpgradeType::HoverToCollect), 50);
    const auto* remodelling = manager.GetUpgradeDataByID<CursorUpgradeData>(904);
    ASSERT_TRUE(remodelling);
    // The same limit that the reader enforces; the next test shows it turning 7 levels away.
    EXPECT_LE(remodelling->MaxStackSize, 6);
    EXPECT_EQ(remodelling->GetIconForStackSize(1), "upgrades/bell_move");
    EXPECT_EQ(remodelling->GetIconForStackSize(6), "upgrades/dragon_move");
}

TEST_F(UpgradesTest, ABadCatalogueIsNamedWithItsField) {
    LaunchEmpty();
    // Each pair holds an Upgrades array and the text its error must contain. Positions count from
    // 0, so the second entry is Upgrades[1], and ids are shared between the kinds, so a Gambler
    // and a Cursor with the id 1 clash.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"([{"Cursor": {"DatabaseID": 1, "UpgradeType": "Remodelling", "MaxStackSize": 7}}])",
         "Upgrades[0].Cursor.MaxStackSize: Remodelling has at most 6 levels"},
        {R"([{"Gambler": {"DatabaseID": 1}}, {"Cursor": {"DatabaseID": 1}}])",
         "Upgrades[1].Cursor.DatabaseID: repeats 1"},
        {R"([{"Robot": {"DatabaseID": 1}}])", "Upgrades[0]: 'Robot' is not a kind of upgrade"},
        {R"([{"SlotMachine": {"DatabaseID": 1, "TargetSlotMachineID": 4}}])",
         "Upgrades[0].SlotMachine.TargetSlotMachineID: is not a machine id"},
        {R"([{"Gambler": {"DatabaseID": 1, "Traits": {"UpgradeDependencyTrait": {"RequiredUpgradeIDs": [2]}}}}])",
         "Upgrades[0].Gambler.Traits: UpgradeDependencyTrait needs upgrade 2"},
        {R"([{"Gambler": {"DatabaseID": 1, "Icon": "upgrades/no_such_icon"}}])", "Upgrades[0].Gambler.Icon"},
    };
    for (const auto& [upgrades, message] : cases) {
        const std::string file = R"({"Upgrades": )" + upgrades + "}";
        try {
            DataNode::Parse(file, "upgrades.json", DataDialect::Content).As<UpgradeCatalogue>();
            // Reached only if the bad catalogue was read without an error. An exception of another
            // type is not caught below and fails the test as well.
            ADD_FAILURE() << "read " << upgrades;
        } catch (const DataError& error) {
            // Only a part of the message has to match, so the icon case asks for nothing more than
            // the path of its field.
            EXPECT_THAT(error.what(), testing::HasSubstr(message));
        }
    }
}

} // namespace
} // namespace velmora
