/*
 * Runs the shop manager inside a started game and checks prices, free boosters, locks,
 * multipliers, the speed boost, item stock, and what survives a reboot, a reset and a restart.
 * Boosters and skills are two separate enums joined by a fixed pairing, so unlocking or holding a
 * booster acts on its partner skill. Tests that care about announcements call Listen after
 * StartGame, which keeps start-up events out of the diary, and then compare the entries in order.
 * The last test starts no game: it only loads settings files with one mistake each.
 */
#include "characters/gambler_fixture.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;

constexpr int kCherry = MachineId(SlotMachineType::Cherry);
constexpr int kBell = MachineId(SlotMachineType::Bell);
constexpr int kDiamond = MachineId(SlotMachineType::Diamond);

// Adds a diary of the shop's events to the gambler fixture, whose floor, machines and gamblers the
// price, boost and unlock tests need.
class PoopShop : public GamblerTest {
protected:
    static PoopShopManager& Shop() { return PoopShopManager::Instance(); }

    // Lock, skill and booster events in the order they came.
    void Listen() {
        _subscriptions.push_back(Shop().OnLockStateChanged.Subscribe([this](ActiveSkillType skill, bool unlocked) {
            Diary.push_back(fmt::format("{} {}", EnumName(skill), unlocked ? "unlocked" : "locked"));
        }));
        // Activity is written as on or off and locks as locked or unlocked, so one skill's two
        // kinds of event stay apart in the diary.
        _subscriptions.push_back(Shop().OnSkillStateChanged.Subscribe([this](ActiveSkillType skill, bool active) {
            Diary.push_back(fmt::format("{} {}", EnumName(skill), active ? "on" : "off"));
        }));
        // SpinAll and JackpotFrenzy are names in both enums. The number at the end marks an entry
        // as a booster count and not a skill event.
        _subscriptions.push_back(
            Shop().OnFreeBoosterCountChanged.Subscribe([this](MuckoBoosterType booster, int count) {
                Diary.push_back(fmt::format("{} {}", EnumName(booster), count));
            }));
        _subscriptions.push_back(Shop().OnItemUpdates.Subscribe([this] { Diary.push_back("items"); }));
    }

    std::vector<std::string> Diary;

private:
    std::vector<Subscription> _subscriptions;
};

// The price follows the floor as it stands at the call: six machines make 20 + 12 = 32, and a
// seventh makes 34. A held free booster brings only its own skill to zero.
TEST_F(PoopShop, ASkillCostsItsBasePlusTwoAMachineOnTheFloorAndNothingWhileItsOwnFreeBoosterIsHeld) {
    StartGame();
    // A new floor starts with one machine.
    for (int i = 0; i < 5; ++i)
        (void)AddMachine(i % 2 ? kCherry : kBell);
    // One machine from the start and five added. Every expected price below rests on this count.
    ASSERT_EQ(Machines().size(), 6u);
    for (const ActiveSkillType skill : kActiveSkills)
        EXPECT_EQ(Shop().GetSkillCost(skill), 20 + 2 * 6) << EnumName(skill);
    // An unknown skill costs -1 and not 0, since 0 already means that a free booster covers it.
    EXPECT_EQ(Shop().GetSkillCost(static_cast<ActiveSkillType>(7)), -1);

    // Booster 1 is the speed boost's, booster 2 the double bet's: not the same numbers.
    Shop().AddFreeBoosters(MuckoBoosterType::FastForward, 1);
    EXPECT_EQ(Shop().GetSkillCost(ActiveSkillType::SpeedBoost), 0);
    EXPECT_EQ(Shop().GetSkillCost(ActiveSkillType::DoubleBet), 32);
    Shop().AddFreeBoosters(MuckoBoosterType::Multiplier, 2);
    EXPECT_EQ(Shop().GetSkillCost(ActiveSkillType::DoubleBet), 0);

    (void)AddMachine(kCherry);
    // The price is now 34 underneath, but the held booster still hides it. Once that booster is
    // used the full price shows, while the double bet stays free on its own two.
    EXPECT_EQ(Shop().GetSkillCost(ActiveSkillType::SpeedBoost), 0);
    Shop().DecreaseFreeBoosterCount(MuckoBoosterType::FastForward);
    EXPECT_EQ(Shop().GetSkillCost(ActiveSkillType::SpeedBoost), 20 + 2 * 7);
    EXPECT_EQ(Shop().GetSkillCost(ActiveSkillType::DoubleBet), 0);
}

// A decrease at zero changes nothing and announces nothing, so five calls leave three diary
// entries: 2, then 1002, then 1001.
TEST_F(PoopShop, FreeBoostersCountUpWithoutBoundAndDownOnlyWhileSomeAreHeld) {
    StartGame();
    Listen();
    Shop().DecreaseFreeBoosterCount(MuckoBoosterType::SpinAll);
    Shop().AddFreeBoosters(MuckoBoosterType::SpinAll, 2);
    Shop().AddFreeBoosters(MuckoBoosterType::SpinAll, 1000);
    Shop().DecreaseFreeBoosterCount(MuckoBoosterType::SpinAll);
    Shop().DecreaseFreeBoosterCount(MuckoBoosterType::JackpotFrenzy);
    EXPECT_THAT(Diary, ElementsAre("SpinAll 2", "SpinAll 1002", "SpinAll 1001"));
    EXPECT_EQ(Shop().GetFreeBoosterCount(MuckoBoosterType::SpinAll), 1001);
    EXPECT_EQ(Shop().GetFreeBoosterCount(MuckoBoosterType::JackpotFrenzy), 0);
}

// The pairs differ in name for two of the four: FastForward goes with SpeedBoost and Multiplier
// with DoubleBet.
TEST_F(PoopShop, UnlockingABoosterUnlocksItsPairedSkillAndEverySetterAnnouncesEvenWithoutAChange) {
    StartGame();
    Listen();
    const struct {
        MuckoBoosterType Booster;
        ActiveSkillType Skill;
    } kPairs[] = {{MuckoBoosterType::JackpotFrenzy, ActiveSkillType::JackpotFrenzy},
                  {MuckoBoosterType::FastForward, ActiveSkillType::SpeedBoost},
                  {MuckoBoosterType::Multiplier, ActiveSkillType::DoubleBet},
                  {MuckoBoosterType::SpinAll, ActiveSkillType::SpinAll}};
    for (const auto& pair : kPairs) {
        Diary.clear();
        EXPECT_FALSE(Shop().IsBoosterUnlocked(pair.Booster));
        Shop().UnlockBooster(pair.Booster);
        EXPECT_TRUE(Shop().IsSkillUnlocked(pair.Skill)) << EnumName(pair.Booster);
        EXPECT_TRUE(Shop().IsBoosterUnlocked(pair.Booster));
        // The skill is already unlocked here, so this call changes nothing but must still
        // announce. That is why the same entry is expected twice.
        Shop().SetSkillLockStatus(pair.Skill, true);
        const std::string unlocked = fmt::format("{} unlocked", EnumName(pair.Skill));
        EXPECT_THAT(Diary, ElementsAre(unlocked, unlocked));
    }
    Diary.clear();
    // A booster outside the enum has no paired skill: the call unlocks nothing, announces nothing,
    // and the query answers false.
    Shop().UnlockBooster(static_cast<MuckoBoosterType>(9));
    EXPECT_FALSE(Shop().IsBoosterUnlocked(static_cast<MuckoBoosterType>(9)));
    EXPECT_TRUE(Diary.empty());
}

TEST_F(PoopShop, AnOverrideAboveZeroReplacesTheBaseMultiplierAndTheCurrentBoostIsOneWhileOff) {
    StartGame();
    EXPECT_EQ(Shop().GetDoubleBetMultiplier(), 2);
    // Zero counts as no override, so the base of 2 stays. Anything above zero is taken, even 0.5,
    // which lowers the multiplier.
    Shop().OverrideDoubleBetMultiplier(0);
    EXPECT_EQ(Shop().GetDoubleBetMultiplier(), 2);
    Shop().OverrideDoubleBetMultiplier(3);
    EXPECT_EQ(Shop().GetDoubleBetMultiplier(), 3);
    Shop().OverrideJackpotFrenzyMultiplier(0.5f);
    EXPECT_FLOAT_EQ(Shop().GetJackpotFrenzyMultiplier(), 0.5f);
    Shop().OverrideSpeedBoostMultiplier(4.f);
    // The override is stored but has no effect until the boost is on. While it is off the current
    // multiplier is 1, whatever was set.
    EXPECT_FLOAT_EQ(Shop().GetCurrentSpeedBoostMultiplier(), 1.f);
    Shop().SetSpeedBoostActiveness(true);
    EXPECT_FLOAT_EQ(Shop().GetCurrentSpeedBoostMultiplier(), 4.f);
}

// No override is set, so the boost is the base of 2. It has to reach those already on the floor
// when it starts and also be applied to each machine or gambler that arrives while it runs.
TEST_F(PoopShop, TheSpeedBoostReachesEveryMachineAndGamblerOnTheFloorAndThoseThatArriveDuringIt) {
    StartGame();
    SlotMachine& before = AddMachine(kCherry);
    GamblerCharacter& walker = SpawnIdle();
    const float normalSpeed = walker.MovementSpeed();

    Shop().SetSpeedBoostActiveness(true);
    EXPECT_FLOAT_EQ(before.SpeedMultiplier(), 2.f);
    EXPECT_GT(walker.MovementSpeed(), normalSpeed);
    EXPECT_FALSE(walker.ActiveSpeedBoosts().empty());
    SlotMachine& during = AddMachine(kBell);
    EXPECT_FLOAT_EQ(during.SpeedMultiplier(), 2.f);
    const GamblerCharacter& late = SpawnIdle();
    EXPECT_FALSE(late.ActiveSpeedBoosts().empty());

    // Both machines must return to 1, including the one that was added during the boost and has
    // had no other speed.
    Shop().SetSpeedBoostActiveness(false);
    EXPECT_FLOAT_EQ(before.SpeedMultiplier(), 1.f);
    EXPECT_FLOAT_EQ(during.SpeedMultiplier(), 1.f);
}

TEST_F(PoopShop, AnItemUnlocksWhileAMachineOfItsKindStandsAndEachPurchaseFollowsTheCurve) {
    StartGame();
    // The diamond soap waits for a diamond machine.
    const PoopShopItemData* soap = Shop().GetItemDataByID(4);
    // Stops the test before the pointer and the optional are read if item 4 is missing or has no
    // unlock condition.
    ASSERT_TRUE(soap && soap->Unlockable);
    ASSERT_EQ(soap->Unlockable->TargetMachineID, kDiamond);
    EXPECT_TRUE(Shop().IsItemLocked(4));
    EXPECT_FALSE(Shop().GetUnlockDescriptionFieldsForItem(4).empty());
    (void)AddMachine(kBell);
    // A machine of another kind does not count towards the condition.
    EXPECT_TRUE(Shop().IsItemLocked(4));
    (void)AddMachine(kDiamond);
    EXPECT_FALSE(Shop().IsItemLocked(4));
    EXPECT_FALSE(Shop().IsItemLocked(1));
    // An ID that no item has is reported as not locked. Further down the same ID gives no
    // description fields and a stock of 0, so none of these queries tells an unknown item from a
    // real one.
    EXPECT_FALSE(Shop().IsItemLocked(404));
    // One that wants two diamond machines waits for the second.
    std::vector<PoopShopItemData> items = Shop().GetItems();
    // The copy is made before SetPoopShopItems replaces the list, and soap is not read after that.
    PoopShopItemData pair = *soap;
    pair.DatabaseID = 77;
    pair.Unlockable->RequiredCount = 2;
    items.push_back(pair);
    Shop().SetPoopShopItems(items);
    // One diamond machine stands at this point, enough for item 4 but one short of the two this
    // item asks for.
    EXPECT_TRUE(Shop().IsItemLocked(77));
    (void)AddMachine(kDiamond);
    EXPECT_FALSE(Shop().IsItemLocked(77));
    EXPECT_FALSE(Shop().IsItemLocked(4));
    EXPECT_TRUE(Shop().GetUnlockDescriptionFieldsForItem(404).empty());
    EXPECT_EQ(Shop().GetPoopShopItemStock(404), 0);

    // The share bought goes through the curve and then spans base to maximum price. With a
    // straight curve, one of four is 0.25, so 100 + 0.25 * 400 = 200.
    PoopShopItemData line;
    line.MaxAmount = 4;
    line.BaseSellPrice = 100;
    line.MaxSellPrice = 500;
    line.PriceCurve = Curve({Vec2(0.f, 0.f), Vec2(1.f, 1.f)});
    std::vector<Money> prices;
    for (int bought = 0; bought < 4; ++bought)
        prices.push_back(line.GetSellPrice(bought));
    EXPECT_THAT(prices, ElementsAre(100, 200, 300, 400));
    // Past the maximum amount the price stays at 500, where the straight line would have run on to
    // 1000.
    EXPECT_EQ(line.GetSellPrice(9), 500);
}

TEST_F(PoopShop, ARebootEmptiesOnlyTheStockAndAResetForgetsEverythingAndReportsEverySkillOffAndLocked) {
    StartGame();
    Shop().UnlockBooster(MuckoBoosterType::SpinAll);
    Shop().AddFreeBoosters(MuckoBoosterType::JackpotFrenzy, 3);
    Shop().OverrideDoubleBetMultiplier(5);
    // Two separate purchases must add up, so the stock is 2 and not the last amount given.
    Shop().IncreaseCurrentAmountForItem(1, 1);
    Shop().IncreaseCurrentAmountForItem(1, 1);
    EXPECT_EQ(Shop().GetPoopShopItemStock(1), 2);

    Listen();
    RebootManager::Instance().ResetListeners();
    // Only the items entry is required here; a reboot may announce other things as well.
    EXPECT_THAT(Diary, testing::Contains("items"));
    EXPECT_EQ(Shop().GetPoopShopItemStock(1), 0);
    EXPECT_TRUE(Shop().IsSkillUnlocked(ActiveSkillType::SpinAll));
    EXPECT_EQ(Shop().GetFreeBoosterCount(MuckoBoosterType::JackpotFrenzy), 3);
    EXPECT_EQ(Shop().GetDoubleBetMultiplier(), 5);

    // The reboot emptied the stock, so some is added again and a boost switched on, to give the
    // full reset something to clear in both.
    Shop().IncreaseCurrentAmountForItem(1, 1);
    Shop().SetSpeedBoostActiveness(true);
    Diary.clear();
    Shop().ResetEntity();
    // The order is part of the check: every skill goes off first, then every skill locks, and the
    // items come last. All four are announced, although only the speed boost was on and only
    // SpinAll was unlocked.
    EXPECT_THAT(Diary, ElementsAre("JackpotFrenzy off", "DoubleBet off", "SpeedBoost off", "SpinAll off",
                                   "JackpotFrenzy locked", "DoubleBet locked", "SpeedBoost locked", "SpinAll locked",
                                   "items"));
    EXPECT_FALSE(Shop().IsSkillUnlocked(ActiveSkillType::SpinAll));
    EXPECT_EQ(Shop().GetFreeBoosterCount(MuckoBoosterType::JackpotFrenzy), 0);
    EXPECT_EQ(Shop().GetPoopShopItemStock(1), 0);
    // The override of 5 that outlived the reboot is gone, and the base applies again.
    EXPECT_EQ(Shop().GetDoubleBetMultiplier(), 2);
    EXPECT_FALSE(Shop().IsSpeedBoostActive());
}

TEST_F(PoopShop, UnlocksBoostersAndStockComeBackAfterARestartWithFourLockAnnouncementsButNotTheBoost) {
    StartGame();
    Shop().SetSkillLockStatus(ActiveSkillType::DoubleBet, true);
    Shop().AddFreeBoosters(MuckoBoosterType::FastForward, 4);
    Shop().IncreaseCurrentAmountForItem(3, 2);
    Shop().SetSpeedBoostActiveness(true);
    // A second start stands for closing and reopening the game. Locks, boosters and stock must
    // come back from the save, while a running boost does not.
    StartGame();
    EXPECT_TRUE(Shop().IsSkillUnlocked(ActiveSkillType::DoubleBet));
    EXPECT_FALSE(Shop().IsSkillUnlocked(ActiveSkillType::JackpotFrenzy));
    EXPECT_EQ(Shop().GetFreeBoosterCount(MuckoBoosterType::FastForward), 4);
    EXPECT_EQ(Shop().GetPoopShopItemStock(3), 2);
    EXPECT_FALSE(Shop().IsSpeedBoostActive());

    Listen();
    // Restoring the shop's own payload changes no state, yet each skill announces its lock once.
    // Booster counts and items stay silent, as the exact list shows.
    Shop().RestoreStateFromJson(Shop().CapturePayload());
    EXPECT_THAT(Diary,
                ElementsAre("JackpotFrenzy locked", "DoubleBet unlocked", "SpeedBoost locked", "SpinAll locked"));
    const LogCapture log;
    Shop().RestoreStateFromJson("not json");
    // DoubleBet was unlocked just before, so this shows that a payload that cannot be read leaves
    // the default locks and not the earlier state.
    EXPECT_FALSE(Shop().IsSkillUnlocked(ActiveSkillType::DoubleBet));
}

// Each text has one mistake: a duration of zero, a negative price, or a skill left out. The first
// two list all four skills, so that the missing-skill error does not come up instead.
TEST(PoopShopFile, ABadSkillSettingIsNamedWithItsField) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"Skills": {"JackpotFrenzy": {"Duration": 0}, "DoubleBet": {}, "SpeedBoost": {}, "SpinAll": {}}})",
         "Duration"},
        {R"({"Skills": {"JackpotFrenzy": {}, "DoubleBet": {"BasePrice": -5}, "SpeedBoost": {}, "SpinAll": {}}})",
         "BasePrice"},
        {R"({"Skills": {"JackpotFrenzy": {}, "DoubleBet": {}, "SpeedBoost": {}}})", "every skill"},
    };
    for (const auto& [text, field] : cases) {
        AssetsOverlay assets;
        assets.Write("data/poop_shop.json", text);
        TempFolder data;
        // LoadData takes no engine and so needs this one alive. It is declared after the two
        // folders it uses, so it is destroyed before them, and each case gets a new set.
        Engine engine({.DataFolder = data.Path(), .AssetsFolder = assets.Path()});
        EXPECT_THAT([] { LoadData<PoopShopSettings>("poop_shop"); },
                    testing::ThrowsMessage<DataError>(testing::HasSubstr(field)))
            << text;
    }
}

} // namespace
} // namespace velmora
