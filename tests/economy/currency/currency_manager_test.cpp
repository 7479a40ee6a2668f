/*
 * Checks the wallet's sums, events, saves and resets by driving CurrencyManager and reading back
 * balances, payloads and what listeners heard. WalletTest starts the game on a small wallet file,
 * waits for the wallet to restore and only then subscribes, so Updates and Increases hold just
 * what a test itself causes. ShippedWalletTest does the same with the shipped file. Earnings and
 * spendings are also read back from StatsManager, and reboots reach the wallet through
 * RebootManager. The last test needs no game and feeds bad files to the parser.
 */
#include "economy/currency/currency_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {
using testing::ElementsAre;
using testing::Pair;

// A wallet that has restored a new game, with what it announces written down. Its rules are tried on a small wallet
// file of their own, so that tuning the shipped one moves none of them.
class WalletTest : public GameTest {
protected:
    // With shipped left false, the overlay file is written and made the assets folder before
    // LaunchEmpty, so that the game started here finds it. The shipped variant skips all three
    // steps and goes straight to Initialize.
    explicit WalletTest(bool shipped = false) {
        if (!shipped) {
            // The numbers here are what the tests count from: 100 Gold at the start, room for 1
            // token on machine 1 and for none on any other, and 10 Gold added at a reboot. No
            // limit on increase events is given, so the default of WalletConfig holds.
            _assets.Write("data/wallet.json", R"({"DefaultData": {"CoinData": {"Gold": 100},
                                                                  "MachineVipTokenCapacity": {"1": 1}},
                                                 "StarterBoosts": {"Gold": 10}})");
            Options.Core.AssetsFolder = _assets.Path();
            LaunchEmpty();
        }
        Await(Wallet().Initialize());
        _updates = Wallet().OnCurrencyUpdated.Subscribe(
            [this](CoinType type, Money balance) { Updates.emplace_back(type, balance); });
        _increases = Wallet().OnCurrencyIncreased.Subscribe([this](CoinType) { ++Increases; });
    }

    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static StatsManager& Stats() { return StatsManager::Instance(); }

    std::vector<std::pair<CoinType, Money>> Updates;
    int Increases = 0;

private:
    AssetsOverlay _assets;
    // Both subscriptions are declared after Updates and Increases and so are destroyed before
    // them; the lambdas never outlive what they write to.
    Subscription _updates;
    Subscription _increases;
};

// The wallet the game ships with.
class ShippedWalletTest : public WalletTest {
protected:
    ShippedWalletTest() : WalletTest(true) {}
};

TEST_F(ShippedWalletTest, ANewGameStartsWithTheDefaultWallet) {
    CurrencyManager& wallet = Wallet();
    // Poop has no entry in a new wallet, and a missing entry reads as 0. The payload below
    // accordingly lists Gold alone, under key 0.
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Gold), 100);
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Poop), 0);
    // Every kind holds a few VIP tokens, the later kinds more, so that each run earns RAM for a node or two.
    for (const auto& [machine, capacity] : {std::pair{1, 3}, {2, 4}, {3, 5}, {5, 6}, {6, 8}, {7, 10}})
        EXPECT_EQ(wallet.GetVipTokenCapacityForMachine(machine), capacity) << machine;
    // Machine 4 has no capacity entry, which also reads as 0; it is missing from the payload
    // rather than saved as 0.
    EXPECT_EQ(wallet.GetVipTokenCapacityForMachine(4), 0);
    EXPECT_EQ(wallet.CapturePayload(), R"({"CoinData":[{"key":0,"value":100}],)"
                                       R"("MachineVipTokenCapacity":[{"key":1,"value":3},{"key":2,"value":4},)"
                                       R"({"key":3,"value":5},{"key":5,"value":6},{"key":6,"value":8},)"
                                       R"({"key":7,"value":10}],)"
                                       R"("MachineVipTokenResourceDict":[]})");
}

TEST_F(WalletTest, EarningsSaturateAndAreCountedInFullSpendingsAreCountedAsTheyCome) {
    CurrencyManager& wallet = Wallet();
    // The wallet opens with 100, so this brings it to kMaxMoney - 2. The next 5 would pass the
    // limit by 3 and are cut to the 2 that fit.
    wallet.AddCurrency(CoinType::Gold, kMaxMoney - 102, "CoinCollect", "n/a");
    wallet.AddCurrency(CoinType::Gold, 5, "CoinCollect", "n/a");
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Gold), kMaxMoney);
    // The statistics take the amounts asked for, not what fitted: kMaxMoney - 102 + 5 = kMaxMoney
    // - 97.
    EXPECT_EQ(Stats().GetTotalEarned(CoinType::Gold), kMaxMoney - 97);
    EXPECT_EQ(Increases, 2);

    // No entry yet: the amount is the balance, whatever its sign.
    wallet.AddCurrency(CoinType::Cosmetic, -3);
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Cosmetic), -3);
    // Spendings are totalled as positive amounts: the -3 counts as 3 here, and the later -10 makes
    // it 13.
    EXPECT_EQ(Stats().GetTotalSpent(CoinType::Cosmetic), 3);

    // Nothing stops a spending below 0, and 0 counts as a spending.
    wallet.AddCurrency(CoinType::Cosmetic, -10);
    wallet.AddCurrency(CoinType::RAM, 0);
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Cosmetic), -13);
    EXPECT_EQ(Stats().GetTotalSpent(CoinType::Cosmetic), 13);
    EXPECT_EQ(Stats().GetTotalSpent(CoinType::RAM), 0);
    // Still 2: neither the negative amounts nor the 0 raised an increase event.
    EXPECT_EQ(Increases, 2);
    // Each of the five calls announces the balance it leaves, not the amount added. The RAM call
    // is announced too, though its balance stays 0.
    EXPECT_THAT(Updates,
                ElementsAre(Pair(CoinType::Gold, kMaxMoney - 2), Pair(CoinType::Gold, kMaxMoney),
                            Pair(CoinType::Cosmetic, -3), Pair(CoinType::Cosmetic, -13), Pair(CoinType::RAM, 0)));
}

TEST_F(WalletTest, IncreaseEffectsAreCappedPerFrameAndUpdatesAreNot) {
    CurrencyManager& wallet = Wallet();
    // All 40 calls fall into one frame, as nothing steps the game in between.
    for (int coin = 0; coin < 40; ++coin)
        wallet.AddCurrency(CoinType::Gold, 1);
    // The cap of 32 holds back events only. The balance still takes every coin, 100 + 40 = 140,
    // and each coin has its own update.
    EXPECT_EQ(Increases, 32);
    EXPECT_EQ(Updates.size(), 40u);
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Gold), 140);
    // A new frame starts the allowance afresh, so the next coin is heard again and the count goes
    // from 32 to 33.
    Step();
    wallet.AddCurrency(CoinType::Poop, 1);
    EXPECT_EQ(Increases, 33);
}

TEST_F(WalletTest, ARebootKeepsItsShareOfGoldAndAddsTheStarterAmounts) {
    CurrencyManager& wallet = Wallet();
    // 100 + 1134 gives 1234 Gold, an even number, so that the half kept at the reboot is exactly
    // 617.
    wallet.AddCurrency(CoinType::Gold, 1134);
    wallet.AddCurrency(CoinType::Poop, 77);
    wallet.AddCurrency(CoinType::RAM, 9);
    wallet.AddVipTokenResourceToMachine(1, 1);
    wallet.AddVipTokenResourceToMachine(3, 4);
    wallet.IncreaseVipTokenCapacityForMachine(3, 2);
    wallet.AddPrestigeKeepPercentage(CoinType::Gold, 0.25f);
    // The later share replaces the earlier one. Added up they would keep 0.75 of 1234, which is
    // 925, and not 617.
    wallet.AddPrestigeKeepPercentage(CoinType::Gold, 0.5f);
    // Registering twice still resets once.
    RebootManager::Instance().RegisterResettableComponent(wallet);
    Updates.clear();

    // Gold goes to 1234 * 0.5 = 617 and then gains the starter 10, making 627. Poop and RAM have
    // no share registered and yet keep their balances. The mined VIP tokens are emptied, while the
    // capacity gained for machine 3 stays.
    RebootManager::Instance().ResetListeners();
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Gold), 627);
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Poop), 77);
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::RAM), 9);
    EXPECT_EQ(wallet.GetTotalVipTokenResourceAmount(), 0);
    EXPECT_EQ(wallet.GetVipTokenCapacityForMachine(3), 2);
    // The reset announces Gold twice, first the kept share and then the balance with the boost. A
    // second reset in the same pass would show up here as further entries.
    EXPECT_THAT(Updates, ElementsAre(Pair(CoinType::Gold, 617), Pair(CoinType::Gold, 627)));

    // Without a kept share the Gold goes; a boost replaces the starter amount.
    wallet.AddPrestigeKeepPercentage(CoinType::Gold, 0.f);
    wallet.AddCoinBoost(CoinType::Gold, 50);
    wallet.AddCoinBoost(CoinType::Cosmetic, 3);
    // A share of 0 takes the 627 Gold away and the boost of 50 is all that is left; had it been
    // added to the starter 10, there would be 60. Cosmetic had no balance, so its boost of 3
    // becomes the balance.
    RebootManager::Instance().ResetListeners();
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Gold), 50);
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Cosmetic), 3);
}

TEST_F(WalletTest, TheKeptShareAndTheStarterBoostSaturate) {
    CurrencyManager& wallet = Wallet();
    // The opening 100 is still there, so this already saturates. A share of 1 keeps all of it, and
    // the equally large boost must then stop at the limit instead of wrapping round.
    wallet.AddCurrency(CoinType::Gold, kMaxMoney);
    wallet.AddPrestigeKeepPercentage(CoinType::Gold, 1.f);
    wallet.AddCoinBoost(CoinType::Gold, kMaxMoney);
    RebootManager::Instance().ResetListeners();
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Gold), kMaxMoney);

    // A negative balance keeps nothing, and the boost lands on 0.
    wallet.AddCurrency(CoinType::Gold, kMinMoney);
    // kMinMoney by itself only cancels the kMaxMoney on hand to about 0; the 5 more make the
    // balance surely negative. The share is still 1, so a negative balance that was kept would end
    // below the boost's 10.
    wallet.AddCurrency(CoinType::Gold, -5);
    wallet.AddCoinBoost(CoinType::Gold, 10);
    RebootManager::Instance().ResetListeners();
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Gold), 10);
}

TEST_F(WalletTest, EachMachineKindHasAVipTokenStore) {
    CurrencyManager& wallet = Wallet();
    std::vector<std::pair<int, Money>> capacities;
    std::vector<std::pair<int, Money>> mined;
    // The vectors are declared before the subscriptions, so they are still alive for as long as
    // the lambdas can be called.
    const Subscription onCapacity = wallet.OnVipTokenCapacityUpdated.Subscribe(
        [&](int machine, Money value) { capacities.emplace_back(machine, value); });
    const Subscription onMined = wallet.OnVipTokenResourceUpdated.Subscribe(
        [&](int machine, Money value) { mined.emplace_back(machine, value); });

    // Machine 1 starts from the file's 1 and goes to 3; machine 2 has no entry and starts from 0.
    // The events carry the new total, so machine 2 is heard as 3 and then 4, not as 3 and 1.
    wallet.IncreaseVipTokenCapacityForMachine(1, 2);
    wallet.IncreaseVipTokenCapacityForMachine(2, 3);
    wallet.IncreaseVipTokenCapacityForMachine(2, 1);
    EXPECT_EQ(wallet.GetVipTokenCapacityForMachine(1), 3);
    EXPECT_EQ(wallet.GetVipTokenCapacityForMachine(2), 4);
    EXPECT_THAT(capacities, ElementsAre(Pair(1, 3), Pair(2, 3), Pair(2, 4)));

    wallet.AddVipTokenResourceToMachine(2, 1);
    wallet.AddVipTokenResourceToMachine(2, 2);
    // Machine 7 has no capacity at all and still takes 5 tokens: the store does not hold the
    // amount to the capacity, so a caller must look at it first. The total is 3 + 5 = 8.
    wallet.AddVipTokenResourceToMachine(7, 5);
    EXPECT_EQ(wallet.GetVipTokenResourceFromMachine(2), 3);
    EXPECT_EQ(wallet.GetVipTokenResourceFromMachine(1), 0);
    EXPECT_EQ(wallet.GetTotalVipTokenResourceAmount(), 8);
    EXPECT_THAT(mined, ElementsAre(Pair(2, 1), Pair(2, 3), Pair(7, 5)));
    // Capacities from skills are not saved.
    EXPECT_NE(wallet.CapturePayload().find(R"("MachineVipTokenCapacity":[{"key":1,"value":1}])"), std::string::npos);
}

TEST_F(WalletTest, CollectMultipliersAddUpAndDefaultToOne) {
    CurrencyManager& wallet = Wallet();
    EXPECT_EQ(wallet.GetCollectMultiplier(CoinType::Gold), 1);
    wallet.AddCollectMultiplier(CoinType::Gold, 2);
    wallet.AddCollectMultiplier(CoinType::Gold, 3);
    // Only a plain sum gives 5. The product of 2 and 3, or a sum that began at the default of 1,
    // would both give 6.
    EXPECT_EQ(wallet.GetCollectMultiplier(CoinType::Gold), 5);
    EXPECT_EQ(wallet.GetCollectMultiplier(CoinType::Poop), 1);
}

TEST_F(WalletTest, ARestoreTakesTheSavedWalletOrTheDefaultAndAnnouncesEachBalance) {
    CurrencyManager& wallet = Wallet();
    // A field the payload lacks comes from the default, as the capacity of 1 in the first case,
    // but an empty CoinData is taken as saved and means 0 Gold. A payload that cannot be read
    // gives the whole default. A negative balance becomes 0 without costing the other entries, so
    // Poop keeps its 9.
    const struct {
        std::string_view Payload;
        Money Gold;
        Money Poop;
        Money CherryCapacity;
    } cases[] = {
        {R"({"CoinData":[{"key":0,"value":7},{"key":1,"value":9}]})", 7, 9, 1},
        {R"({"CoinData":[],"MachineVipTokenCapacity":[{"key":1,"value":4}]})", 0, 0, 4},
        {"", 100, 0, 1},
        {R"({"CoinData":"lots"})", 100, 0, 1},
        {R"({"CoinData":[{"key":0,"value":-50},{"key":1,"value":9}]})", 0, 9, 1},
    };
    for (const auto& saved : cases) {
        LogCapture log;
        Updates.clear();
        wallet.RestoreStateFromJson(saved.Payload);
        EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Gold), saved.Gold) << saved.Payload;
        EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Poop), saved.Poop) << saved.Payload;
        EXPECT_EQ(wallet.GetVipTokenCapacityForMachine(1), saved.CherryCapacity) << saved.Payload;
        std::vector<std::pair<CoinType, Money>> expected;
        // Gold is expected whenever either kind has a balance, so the -50 case expects Gold at 0
        // and then Poop at 9, and the empty CoinData expects nothing. Poop left over from the case
        // before is dropped without an announcement.
        if (saved.Gold || saved.Poop)
            expected.emplace_back(CoinType::Gold, saved.Gold);
        if (saved.Poop)
            expected.emplace_back(CoinType::Poop, saved.Poop);
        EXPECT_EQ(Updates, expected) << saved.Payload;
    }
    // The live record shares nothing with the default.
    wallet.AddVipTokenResourceToMachine(1, 3);
    wallet.RestoreStateFromJson("");
    EXPECT_EQ(wallet.GetVipTokenResourceFromMachine(1), 0);
}

TEST_F(WalletTest, TheWalletIsSavedAndComesBack) {
    // The first full launch earns and the second one restores. Wallet() is asked again in each
    // line, so no reference is carried across a launch.
    Launch();
    Wallet().AddCurrency(CoinType::Gold, 23);
    Wallet().AddCurrency(CoinType::RAM, 4);
    Wallet().AddVipTokenResourceToMachine(5, 2);
    Launch();
    // The saved 23 earned on top of the opening 100; a wallet that fell back to the default would
    // show 100.
    EXPECT_EQ(Wallet().GetCurrencyAmount(CoinType::Gold), 123);
    EXPECT_EQ(Wallet().GetCurrencyAmount(CoinType::RAM), 4);
    EXPECT_EQ(Wallet().GetVipTokenResourceFromMachine(5), 2);
    EXPECT_NE(Data.Read("local/Currency.json").find(R"("CurrencyManager:0":{"CurrencyCore":)"), std::string::npos);
}

TEST_F(WalletTest, ABalanceBelowZeroInTheFileStartsAtZeroAndTheFileIsKept) {
    // Three entries with one good one among them: Gold at -50, RAM at 3 under key 2, and -2 tokens
    // for machine 1. The bad ones must become 0 while RAM keeps its 3.
    const std::string damaged =
        R"({"CurrencyManager:0":{"CurrencyCore":{"CoinData":[{"key":0,"value":-50},{"key":2,"value":3}],)"
        R"("MachineVipTokenResourceDict":[{"key":1,"value":-2}]}}})";
    Data.Write("local/Currency.json", damaged);
    {
        const LogCapture log;
        Launch();
    }
    EXPECT_EQ(Wallet().GetCurrencyAmount(CoinType::Gold), 0);
    EXPECT_EQ(Wallet().GetCurrencyAmount(CoinType::RAM), 3);
    EXPECT_EQ(Wallet().GetVipTokenResourceFromMachine(1), 0);
    // The copy is looked for only after the game has quit, and it must equal the damaged text to
    // the letter, the good RAM entry included.
    Quit();
    EXPECT_EQ(Data.Read("local/Currency.json.corrupt"), damaged);
}

TEST_F(WalletTest, AFullResetReturnsToTheDefaultAndForgetsTheSkills) {
    CurrencyManager& wallet = Wallet();
    wallet.AddCurrency(CoinType::Gold, 900);
    wallet.AddCurrency(CoinType::Poop, 40);
    wallet.AddCurrency(CoinType::RAM, 6);
    wallet.AddVipTokenResourceToMachine(1, 1);
    wallet.IncreaseVipTokenCapacityForMachine(1, 5);
    wallet.AddCollectMultiplier(CoinType::Gold, 4);
    wallet.AddPrestigeKeepPercentage(CoinType::Gold, 1.f);
    wallet.AddCoinBoost(CoinType::Gold, 500);
    Updates.clear();

    wallet.ResetEntity();
    EXPECT_EQ(wallet.GetResetPriority(), -150);
    // The kinds that had a balance are announced at 0 although the default has no entry for them,
    // so a display that showed 40 Poop hears of the loss. A restore, in contrast, leaves such
    // kinds unmentioned.
    EXPECT_THAT(Updates, ElementsAre(Pair(CoinType::Gold, 100), Pair(CoinType::Poop, 0), Pair(CoinType::RAM, 0)));
    EXPECT_EQ(wallet.GetVipTokenCapacityForMachine(1), 1);
    EXPECT_EQ(wallet.GetVipTokenResourceFromMachine(1), 0);
    EXPECT_EQ(wallet.GetCollectMultiplier(CoinType::Gold), 1);
    // The reboot shows what the reset forgot. With the share of 1 still in place the 100 Gold
    // would stay and give 110, and the boost of 500 would show as well; only the file's starter 10
    // remains.
    RebootManager::Instance().ResetListeners();
    EXPECT_EQ(wallet.GetCurrencyAmount(CoinType::Gold), 10);
}

TEST_F(ShippedWalletTest, EveryIncreaseSoundIsKnown) {
    const WalletConfig& config = LoadData<WalletConfig>("wallet");
    // Without this check an empty table would let the loop below pass without testing a single
    // sound.
    EXPECT_FALSE(config.IncreaseSounds.empty());
    for (const auto& [type, sound] : config.IncreaseSounds)
        EXPECT_TRUE(Engine::Current().GetAssets().Exists(AssetKind::Sound, sound)) << sound;
}

TEST(WalletConfig, ABadFileIsNamedWithItsField) {
    // Each text has one mistake: a machine kind that takes no capacity, a negative capacity, a
    // negative boost, an unknown coin name, and text where a number belongs. The message has to
    // contain the field or the wrong name.
    const struct {
        std::string_view Text;
        std::string_view Problem;
    } cases[] = {
        {R"({"DefaultData":{"MachineVipTokenCapacity":{"4":1}}})", "MachineVipTokenCapacity"},
        {R"({"DefaultData":{"MachineVipTokenCapacity":{"1":-1}}})", "MachineVipTokenCapacity"},
        {R"({"StarterBoosts":{"Gold":-10}})", "StarterBoosts"},
        {R"({"StarterBoosts":{"Silver":10}})", "Silver"},
        {R"({"MaxIncreaseEventsPerFrame":"many"})", "MaxIncreaseEventsPerFrame"},
    };
    for (const auto& bad : cases) {
        try {
            DataNode::Parse(bad.Text, "wallet.json", DataDialect::Content).As<WalletConfig>();
            // Reached only when the parser accepts the text. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << bad.Text;
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(bad.Problem)) << bad.Text;
        }
    }
}

} // namespace
} // namespace velmora
