/*
 * Checks how much a spin outcome pays and when passive income arrives, with the wallet, upgrades,
 * difficulty and floor replaced by plain fields. The fixture gives the payout singleton callbacks
 * that read those fields on each call, so a test changes a field and the next query sees it;
 * credits and notices come back through the same callbacks into the wallet map and the lists.
 * Before each fixture test it launches an empty game, then sets one machine's base payouts, the
 * callbacks and the random seed. Some tests put the game's own answers or payout table back to
 * check the real wiring.
 */
#include "economy/payouts/payout_manager.hpp"

#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/data/data_node.hpp"
#include "engine/engine.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using enum SlotOutcomeType;

// The wallet, upgrades, difficulty and floor as the payouts see them.
struct FakeFloor {
    // With nothing mined and room for 10, the base mega jackpot of 2 fits whole and the store does
    // not count as full, so neither the cap nor the depleted bonus disturbs other tests.
    Money Mined = 0;
    Money Capacity = 10;
    OrderedMap<SlotMachineUpgradeType, int> Levels;
    // Indexed by stack from 0. A test has to fill in a value for each level it grants, because
    // reading past the end throws.
    std::vector<float> StackValues;
    GameDifficultyGroupData Difficulty;
    int Machines = 1;
    bool GameBased = true;
    OrderedMap<CoinType, Money> Wallet;
    std::vector<std::pair<CoinType, Money>> Shown;
    std::vector<bool> DoubleBet;

    // Starts from the game's answers, so an answer not replaced below keeps its real behaviour.
    // The lambdas capture this, so the struct must stay at the same address for as long as the
    // payouts may call them. The machine id is ignored: all machines share one store and one set
    // of levels.
    FloorAnswers Answers() {
        FloorAnswers answers = FloorAnswers::Game();
        answers.VipTokensMined = [this](int) { return Mined; };
        answers.VipTokenCapacity = [this](int) { return Capacity; };
        answers.UpgradeLevel = [this](int, SlotMachineUpgradeType type) { return Levels.ValueOr(type); };
        answers.UpgradeValueAtStack = [this](int, SlotMachineUpgradeType, int stack) {
            return StackValues.at(static_cast<std::size_t>(stack));
        };
        answers.Difficulty = [this] { return Difficulty; };
        answers.SpawnedMachineCount = [this] { return Machines; };
        answers.ShowDoubleBetOnMachines = [this](bool on) { DoubleBet.push_back(on); };
        answers.IsGameBasedState = [this] { return GameBased; };
        answers.Balance = [this](CoinType type) { return Wallet.ValueOr(type); };
        // The credit changes the balance that the next query reads, which is why repeated incomes
        // compound in the tests below.
        answers.CreditPassiveIncome = [this](CoinType type, Money amount) {
            Wallet[type] = SaturatingAdd(Wallet.ValueOr(type), amount);
        };
        answers.ShowPassiveIncome = [this](CoinType type, Money amount) { Shown.emplace_back(type, amount); };
        return answers;
    }
};

class PayoutManagerTest : public GameTest {
protected:
    PayoutManagerTest() {
        LaunchEmpty();
        Payouts().SetCoinAssets({{.TargetMachineId = 1,
                                  .BaseNormalPayout = 60,
                                  .BasePoopPayout = 3,
                                  .BaseJackpotPayout = 500,
                                  .BaseMegaJackpotPayout = 2}});
        Payouts().SetFloorAnswers(Floor.Answers());
        // A fixed seed makes the chance draws repeat from run to run.
        Payouts().Reseed(7);
    }

    static PayoutManager& Payouts() { return PayoutManager::Instance(); }
    static Money Pay(SlotOutcomeType outcome) { return Payouts().GetPayoutFor(1, outcome); }
    // The entry leaves the other base payouts at their defaults, so this suits tests that look at
    // the normal payout alone.
    void SetBase(Money normal) { Payouts().SetCoinAssets({{.TargetMachineId = 1, .BaseNormalPayout = normal}}); }

    FakeFloor Floor;
};

TEST_F(PayoutManagerTest, BasePayoutsAndNothingPaysNothing) {
    EXPECT_EQ(Pay(NormalPayout), 60);
    EXPECT_EQ(Pay(PoopCoin), 3);
    EXPECT_EQ(Pay(Jackpot), 500);
    EXPECT_EQ(Pay(MegaJackpot), 2);
    for (const SlotOutcomeType outcome : {Nothing, NormalPayout, Jackpot, MegaJackpot, PoopCoin})
        Payouts().AddPayoutMultiplier(1, outcome, 9.f);
    // Together with the grants of 9 above, the double bet and the difficulty would each raise a
    // payout that was not zero to begin with.
    Payouts().SetPayoutMultiplier(4);
    Floor.Difficulty.NormalPayoutMultiplier = 3;
    EXPECT_EQ(Pay(Nothing), 0);
}

TEST_F(PayoutManagerTest, AKindWithoutPayoutDataPaysZero) {
    // The capture has to exist before the call, or the message would be missed.
    LogCapture log;
    EXPECT_EQ(Payouts().GetPayoutFor(7, Jackpot), 0);
    EXPECT_TRUE(log.Contains("No payout data found for machine id: 7"));
}

TEST_F(PayoutManagerTest, RewardUpgradesAddEachLevelRoundedOnItsOwnBeforeTheMultipliers) {
    // Half to even: 1.5 → 2, 2.5 → 2, 3.5 → 4, so three levels add 8 (rounding the sum would add 8 too, but
    // rounding after the multiplier would not give 1016).
    Floor.StackValues = {1.5f, 2.5f, 3.5f, 100.f};
    Floor.Levels[SlotMachineUpgradeType::JackpotRewardIncrease] = 3;
    EXPECT_EQ(Pay(Jackpot), 508);
    // Adding 1 makes the factor 2, so 508 × 2 = 1016. The unrounded sum would give 507.5 × 2 =
    // 1015.
    Payouts().AddPayoutMultiplier(1, Jackpot, 1.f);
    EXPECT_EQ(Pay(Jackpot), 1016);
    EXPECT_EQ(Pay(NormalPayout), 60) << "the normal payout has an upgrade of its own";
    // One level reads stack 0 alone: 1.5 rounds to 2, and 60 + 2 = 62.
    Floor.Levels[SlotMachineUpgradeType::BaseRewardPaymentIncrease] = 1;
    EXPECT_EQ(Pay(NormalPayout), 62);
}

TEST_F(PayoutManagerTest, ProductsRoundHalfToEvenAndNeverFallBelowTheBase) {
    struct Case {
        Money Base;
        float Added;
        Money Expected;
    };
    // The multiplier is 1 plus what is added.
    for (const Case& test :
         std::vector<Case>{{1, 1.5f, 2}, {1, 2.5f, 4}, {3, 0.5f, 4}, {5, 0.5f, 8}, {100, -0.6f, 100}}) {
        // Forgets the grant of the case before, which would otherwise add to this one. The
        // products are 2.5 → 2, 3.5 → 4, 4.5 → 4 and 7.5 → 8; the last, 100 × 0.4 = 40, is lifted
        // back to its base of 100.
        Payouts().ResetEntity();
        SetBase(test.Base);
        Payouts().AddPayoutMultiplier(1, NormalPayout, test.Added);
        EXPECT_EQ(Pay(NormalPayout), test.Expected) << test.Base << " × (1 + " << test.Added << ")";
    }
    // A bigger mega jackpot that came up with a multiplier of 0 still pays its base.
    Payouts().SetVipTokenPayoutMultiplierChance(1, 1.f, 0);
    // A chance of 1 leaves nothing to luck: 3 × 0 = 0, and the lower limit brings it back to 3.
    Payouts().SetCoinAssets({{.TargetMachineId = 1, .BaseMegaJackpotPayout = 3}});
    EXPECT_EQ(Pay(MegaJackpot), 3);
}

TEST_F(PayoutManagerTest, AMegaJackpotPaysNoMoreThanTheRoomInItsStore) {
    // Each mega jackpot is now worth 2 × 5 = 10 before the room in the store is looked at.
    Payouts().SetVipTokenPayoutMultiplierChance(1, 1.f, 5);
    Floor.Capacity = 14;
    Floor.Mined = 0;
    EXPECT_EQ(Pay(MegaJackpot), 10);
    // Two ending one after the other with room for one: the first fills the store, the second pays nothing.
    Floor.Mined = 4;
    const Money first = Pay(MegaJackpot);
    EXPECT_EQ(first, 10);
    // The answers only read this field, so the test itself has to bank the first payout: 4 + 10 =
    // 14, which leaves no room.
    Floor.Mined += first;
    EXPECT_EQ(Pay(MegaJackpot), 0);
    // The room is now 14 − 20 = −6, which must become 0 and not a negative payout.
    Floor.Mined = 20;
    EXPECT_EQ(Pay(MegaJackpot), 0) << "an overfull store";
}

TEST_F(PayoutManagerTest, TheBiggerMegaJackpotComesUpAsOftenAsItsChance) {
    Payouts().SetVipTokenPayoutMultiplierChance(1, 0.25f, 3);
    // Room enough that a payout of 2 × 3 = 6 is not trimmed; a trimmed one would not be counted as
    // bigger.
    Floor.Capacity = 1'000;
    int bigger = 0;
    for (int spin = 0; spin < 4'000; ++spin)
        bigger += Pay(MegaJackpot) == 6;
    // Binomial with p = 0.25 and n = 4000: a standard deviation of 27.
    EXPECT_NEAR(bigger, 1'000, 140);
}

TEST_F(PayoutManagerTest, DifficultyAndTheDoubleBetMultiplyTheirOutcomesOnly) {
    Payouts().SetPayoutMultiplier(2);
    EXPECT_TRUE(Payouts().IsDoubleBetActiveNow());
    EXPECT_EQ(Pay(NormalPayout), 120);
    EXPECT_EQ(Pay(Jackpot), 1000);
    EXPECT_EQ(Pay(PoopCoin), 3);
    EXPECT_EQ(Pay(MegaJackpot), 2);
    // Both factors apply where both count: 60 × 3 × 2 = 360 and 500 × 5 × 2 = 5000. Poop takes the
    // difficulty alone, 3 × 7 = 21, and the mega jackpot takes neither.
    Floor.Difficulty = {.NormalPayoutMultiplier = 3, .JackpotPayoutMultiplier = 5, .PoopPayoutMultiplier = 7};
    EXPECT_EQ(Pay(NormalPayout), 360);
    EXPECT_EQ(Pay(Jackpot), 5000);
    EXPECT_EQ(Pay(PoopCoin), 21);
    EXPECT_EQ(Pay(MegaJackpot), 2);
    Payouts().SetPayoutMultiplier(1);
    // One switch on and one off: a multiplier of 1 ends the double bet, and the change of
    // difficulty in between sent nothing to the machines.
    EXPECT_EQ(Floor.DoubleBet, (std::vector<bool>{true, false}));

    // Every step saturates.
    SetBase(kMaxMoney / 2);
    // The difficulty's factor of 3 still applies, so half the maximum passes the limit before the
    // double bet multiplies it again.
    Payouts().SetPayoutMultiplier(3);
    EXPECT_EQ(Pay(NormalPayout), kMaxMoney);
    SetBase(kMaxMoney);
    Payouts().AddPayoutMultiplier(1, NormalPayout, 1.f);
    EXPECT_EQ(Pay(NormalPayout), kMaxMoney);
}

TEST_F(PayoutManagerTest, TheChosenDifficultyReachesThePayouts) {
    // From here on the fake's fields play no part.
    Payouts().SetFloorAnswers(FloorAnswers::Game());
    GameDifficultyManager::Instance().SetDifficulty(GameDifficultyType::DopamineAddicted);
    const GameDifficultyGroupData group = GameDifficultyManager::Instance().GetCurrentDifficultyGroupData();
    // With a factor of 1 the jackpot check below would pass even if the difficulty never reached
    // the payouts.
    ASSERT_GT(group.JackpotPayoutMultiplier, 1);
    EXPECT_EQ(Pay(NormalPayout), 60 * group.NormalPayoutMultiplier);
    EXPECT_EQ(Pay(Jackpot), 500 * group.JackpotPayoutMultiplier);
    EXPECT_EQ(Pay(PoopCoin), 3 * group.PoopPayoutMultiplier);
}

TEST_F(PayoutManagerTest, TheBoughtRewardUpgradesReachThePayouts) {
    Payouts().SetFloorAnswers(FloorAnswers::Game());
    UpgradesManager& upgrades = UpgradesManager::Instance();
    const SlotMachineUpgradeData* reward =
        upgrades.GetMachineUpgradeData(1, SlotMachineUpgradeType::JackpotRewardIncrease);
    ASSERT_NE(reward, nullptr);
    Money expected = 500;
    // The first level bought adds the value for stack 0. Each value is rounded before it is
    // summed, as in the payout itself, so the two cannot drift apart.
    for (int stack = 0; stack < 3; ++stack) {
        upgrades.UpdateLevelByDatabaseId(reward->DatabaseID);
        expected += RoundToInt(reward->GetValueForStackSize(stack));
        EXPECT_EQ(Pay(Jackpot), expected) << "level " << stack + 1;
    }
    EXPECT_EQ(Pay(NormalPayout), 60);
}

TEST_F(PayoutManagerTest, ARebootThroughTheRebootManagerEndsTheDoubleBet) {
    // Here the reset has to arrive through the reboot manager, not by a direct call to
    // OnRebootReset, so the payouts are initialized first.
    Payouts().Initialize();
    Payouts().SetPayoutMultiplier(3);
    RebootManager::Instance().ResetListeners();
    EXPECT_FALSE(Payouts().IsDoubleBetActiveNow());
    EXPECT_EQ(Pay(NormalPayout), 60);
}

TEST_F(PayoutManagerTest, MachineCountBonusesCountWholeMultiplesOfTheirTarget) {
    SetBase(100);
    Payouts().AddPayoutMultiplierBasedOnMachineCount(CoinType::Gold, 0.1f, 5);
    // This grant and the next must leave the results alone: a poop bonus does not touch the normal
    // payout, and a target of 0 has no multiples to count and must not be divided by.
    Payouts().AddPayoutMultiplierBasedOnMachineCount(CoinType::Poop, 5.f, 1);
    Payouts().AddPayoutMultiplierBasedOnMachineCount(CoinType::Gold, 1.f, 0);
    for (const auto& [machines, expected] : {std::pair{4, 100}, {5, 110}, {9, 110}, {10, 120}, {14, 120}, {15, 130}}) {
        Floor.Machines = machines;
        EXPECT_EQ(Pay(NormalPayout), expected) << machines << " machines";
    }
    // The floor still has 15 machines, so three multiples of 0.2 give 100 × 1.6 = 160.
    Payouts().AddPayoutMultiplierBasedOnMachineCount(CoinType::Gold, 0.1f, 5);
    EXPECT_EQ(Pay(NormalPayout), 160) << "a second grant for the same target adds to the first";
}

TEST_F(PayoutManagerTest, TheDepletedBonusCountsOnlyWhileTheStoreIsExactlyFull) {
    Payouts().AddDepletedPayoutMultiplier(1, NormalPayout, 1.f);
    // At 11 of 10 the bonus is off again, so the comparison is for equality and not for "at least
    // full".
    for (const auto& [mined, expected] : {std::pair<Money, Money>{9, 60}, {10, 120}, {11, 60}}) {
        Floor.Mined = mined;
        EXPECT_EQ(Pay(NormalPayout), expected) << mined << " of 10";
    }
}

TEST_F(PayoutManagerTest, EachPassiveIncomeKeepsItsOwnClock) {
    // A 10 s income visited before a 30 s one used to take the shared clock back every time, so the 30 s one was
    // never paid.
    Floor.Wallet = {{CoinType::Gold, 1'000}, {CoinType::Poop, 1'000}};
    Payouts().AddPassiveIncomeBasedOnCurrencyAmount(CoinType::Gold, 10.f, 0.1f);
    Payouts().AddPassiveIncomeBasedOnCurrencyAmount(CoinType::Poop, 30.f, 0.5f);
    // The extra half second keeps the payments due at 30 s clear of rounding in the frame times.
    Run(30.5f);
    EXPECT_EQ(Floor.Wallet[CoinType::Gold], 1'331) << "three payments, each of a tenth of the new balance";
    EXPECT_EQ(Floor.Wallet[CoinType::Poop], 1'500);
    const auto shown = [this](CoinType type) {
        std::vector<Money> amounts;
        for (const auto& [shownType, amount] : Floor.Shown)
            if (shownType == type)
                amounts.push_back(amount);
        return amounts;
    };
    EXPECT_EQ(shown(CoinType::Gold), (std::vector<Money>{100, 110, 121}));
    EXPECT_EQ(shown(CoinType::Poop), (std::vector<Money>{500}));
}

TEST_F(PayoutManagerTest, PassiveIncomeStandsStillOutsideTheGameAndResumesWhereItStopped) {
    Floor.Wallet = {{CoinType::Gold, 100}};
    Payouts().AddPassiveIncomeBasedOnCurrencyAmount(CoinType::Gold, 10.f, 0.05f);
    Payouts().AddPassiveIncomeBasedOnCurrencyAmount(CoinType::Gold, 10.f, 0.05f);
    std::vector<Money> heard;
    // Declared after the list its callback writes to, so it is destroyed before the list is.
    const Subscription subscription =
        Payouts().OnPassiveIncome.Subscribe([&](CoinType, Money amount) { heard.push_back(amount); });
    // Only time in the game counts: 6 + 3 = 9 s is short of the interval, and the last 1.5 s
    // carries it past 10. The 20 s in the menu would have paid twice.
    Run(6.f);
    Floor.GameBased = false;
    Run(20.f);
    EXPECT_TRUE(heard.empty()) << "the menu is open";
    Floor.GameBased = true;
    Run(3.f);
    EXPECT_TRUE(heard.empty());
    Run(1.5f);
    EXPECT_EQ(heard, (std::vector<Money>{10})) << "the two grants for one interval add up to a tenth";
}

TEST_F(PayoutManagerTest, ARebootRestartsTheClocksAndEndsTheDoubleBetAndAResetForgetsTheGrants) {
    Floor.Wallet = {{CoinType::Gold, 100}};
    Payouts().AddPassiveIncomeBasedOnCurrencyAmount(CoinType::Gold, 10.f, 1.f);
    Payouts().AddPayoutMultiplier(1, NormalPayout, 1.f);
    Payouts().SetPayoutMultiplier(2);
    Run(9.f);
    Payouts().OnRebootReset();
    // The 120 below is the grant's factor of 2 alone; with the double bet still on it would be
    // 240.
    EXPECT_FALSE(Payouts().IsDoubleBetActiveNow());
    EXPECT_EQ(Pay(NormalPayout), 120) << "prestige grants outlive a reboot";
    // 9 s before the reboot and 9 s after would make a payment if the clock had run on. Another
    // 1.5 s completes the new interval and pays all of the balance, 100.
    Run(9.f);
    EXPECT_EQ(Floor.Wallet[CoinType::Gold], 100);
    Run(1.5f);
    EXPECT_EQ(Floor.Wallet[CoinType::Gold], 200);

    Payouts().ResetEntity();
    EXPECT_EQ(Pay(NormalPayout), 60);
    // Time for three payments, had the grant survived the reset.
    Run(30.f);
    EXPECT_EQ(Floor.Wallet[CoinType::Gold], 200);
}

TEST_F(PayoutManagerTest, TheGamePaysEveryKindAndEachKindPaysMoreThanTheOneBefore) {
    Payouts().SetCoinAssets(LoadData<SlotMachinePayoutTable>("economy/payouts").Machines);
    // Starting from 0 also demands that the first kind pays something. The list below gives the
    // expected order, so a new kind has to go in at its place.
    Money previous = 0;
    for (const SlotMachineType kind : {SlotMachineType::Cherry, SlotMachineType::Bell, SlotMachineType::Diamond,
                                       SlotMachineType::Clover, SlotMachineType::Dice, SlotMachineType::Dragon}) {
        const Money normal = Payouts().GetPayoutFor(MachineId(kind), NormalPayout);
        EXPECT_GT(normal, previous) << EnumName(kind);
        EXPECT_GT(Payouts().GetPayoutFor(MachineId(kind), Jackpot), normal) << EnumName(kind);
        previous = normal;
    }
}

TEST_F(PayoutManagerTest, EveryCurrencyHasAnIconForItsPassiveIncome) {
    for (const CoinType type : {CoinType::Gold, CoinType::Poop, CoinType::RAM, CoinType::Cosmetic})
        EXPECT_TRUE(Engine::Current().GetAssets().Exists(AssetKind::Sprite, CurrencyIconAddress(type)))
            << CurrencyIconAddress(type);
}

TEST(PayoutTables, ABadFileIsNamedWithItsField) {
    const auto read = [](std::string_view json) {
        return DataNode::Parse(json, "payouts.json", DataDialect::Content).As<SlotMachinePayoutTable>();
    };
    // In turn: a negative payout, an id used twice, an id of 0 and a misspelt key.
    for (const std::string_view bad :
         {R"({"Machines": [{"TargetMachineId": 1, "BaseJackpotPayout": -4}]})",
          R"({"Machines": [{"TargetMachineId": 2}, {"TargetMachineId": 2}]})",
          R"({"Machines": [{"TargetMachineId": 0}]})", R"({"Machines": [{"TargetMachine": 1}]})"}) {
        // Caught by hand so that the message can be checked for both the file and the field.
        try {
            read(bad);
            ADD_FAILURE() << bad;
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("payouts.json"));
            EXPECT_THAT(error.what(), testing::AnyOf(testing::HasSubstr("Payout"), testing::HasSubstr("TargetMachine")))
                << error.what();
        }
    }
}

} // namespace
} // namespace velmora
