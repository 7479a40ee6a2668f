/*
 * Checks how a machine's outcome is drawn: scripted first spins, then a weighted draw whose
 * weights are shifted by upgrades, prestige multipliers, a jackpot frenzy and a full VIP store.
 * The fixture gives the shared RngManager a small table for machine 1, a fixed seed and callbacks
 * that read a FakeFloor. Tests then edit the floor or the database in place and expect the next
 * draw to follow. Many compare the drawn results with the reported chance, since both must come
 * from the same weights. The last test only parses tables and needs no game.
 */
#include "economy/outcomes/rng_manager.hpp"

#include "economy/currency/currency_manager.hpp"
#include "economy/stats/stats_manager.hpp"

#include "engine/data/data_node.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using enum SlotOutcomeType;

// The answers that the draw takes from the wallet, the upgrades and the statistics, held where a test can set them.
struct FakeFloor {
    // Well past the four scripted spins, so the tables decide unless a test lowers it.
    std::int64_t Spins = 100;
    // None mined of a capacity of 1 leaves room for a token, so by default the mega jackpot can be
    // drawn.
    Money Mined = 0;
    Money Capacity = 1;
    // A type that is missing here reads as level 0, which means the upgrade is not bought.
    OrderedMap<SlotMachineUpgradeType, int> Levels;
    OrderedMap<SlotMachineUpgradeType, float> Values;

    // Starts from the game's own answers and replaces five of them. The callbacks ignore the
    // machine id, so all machines share one state, and they hold a pointer to this object, which
    // must therefore stay in place while the manager uses them.
    FloorAnswers Answers() {
        FloorAnswers answers = FloorAnswers::Game();
        answers.TotalSpins = [this] { return Spins; };
        answers.VipTokensMined = [this](int) { return Mined; };
        answers.VipTokenCapacity = [this](int) { return Capacity; };
        answers.UpgradeLevel = [this](int, SlotMachineUpgradeType type) { return Levels.ValueOr(type); };
        answers.UpgradeValue = [this](int, SlotMachineUpgradeType type) { return Values.ValueOr(type); };
        return answers;
    }
};

SlotMachineRngData Table(std::vector<SlotOutcomeData> outcomes) {
    return SlotMachineRngData{std::move(outcomes)};
}

class RngManagerTest : public GameTest {
protected:
    RngManagerTest() {
        LaunchEmpty();
        // The weights add up to 100, so each one is also its chance in percent and expected values
        // can be worked out by hand.
        Database.OutcomeMap[1] =
            Table({{MegaJackpot, 1}, {Jackpot, 4}, {PoopCoin, 10}, {NormalPayout, 45}, {Nothing, 40}});
        Database.ScriptedFirstSpins = LoadData<RngDatabase>("economy/outcomes").ScriptedFirstSpins;
        Rng().SetDatabase(Database);
        Rng().SetFloorAnswers(Floor.Answers());
        // A fixed seed makes each run draw the same sequence, so the statistical checks below do
        // not fail at random.
        Rng().Reseed(20261229);
    }

    static RngManager& Rng() { return RngManager::Instance(); }
    // For machine 1, in percent from 0 to 100 rather than as a fraction.
    float Chance(SlotOutcomeType type, const OutcomeChanceIncreasers* increasers = nullptr) const {
        return Rng().GetOutcomeChancePercentage(1, type, increasers);
    }

    FakeFloor Floor;
    RngDatabase Database;
};

TEST_F(RngManagerTest, TheFirstFourSpinsOfAGameAreScriptedOverEveryTable) {
    Database.OutcomeMap[2] = Table({{Nothing, 1}});
    const std::vector<SlotOutcomeType> expected{NormalPayout, Nothing, PoopCoin, Jackpot};
    // Machine 2 could only give Nothing by its table and 99 has no table at all, yet both must
    // follow the script.
    for (const int machine : {1, 2, 99}) {
        for (std::int64_t spin = 1; spin <= 4; ++spin) {
            // The count starts at 1 for the first spin, hence the spin - 1 when looking up the
            // expected outcome.
            Floor.Spins = spin;
            EXPECT_EQ(Rng().SpinMachine(machine), expected[spin - 1]) << "machine " << machine << ", spin " << spin;
        }
    }
    // From the fifth spin on the table decides: machine 2 can only come to Nothing.
    Floor.Spins = 5;
    for (int draw = 0; draw < 50; ++draw)
        EXPECT_EQ(Rng().SpinMachine(2), Nothing);
    EXPECT_FALSE(Rng().IsThereAnyTutorialOverride().has_value());
}

// 100,000 draws for each kind of the game's own tables. An outcome's count is binomial, so its share lies within
// 5 standard deviations, sqrt(p(1 - p) / n), of its weight's share except once in about 1.7 million; over the
// 30 shares checked here a sound draw fails less than once in 50,000 seeds, while a walk that is off by one entry
// or drops the last moves some share by far more (the rarest, a 0.5% mega jackpot, has a bound of 0.11 points).
TEST_F(RngManagerTest, LongRunsMatchTheWeightsOfEveryKind) {
    constexpr int kDraws = 100'000;
    const RngDatabase& game = LoadData<RngDatabase>("economy/outcomes");
    // Matches the six kinds listed in the loop below, so a kind added to the data fails here
    // instead of going unchecked.
    ASSERT_EQ(game.OutcomeMap.size(), 6u);
    Rng().SetDatabase(game);
    for (const SlotMachineType kind : {SlotMachineType::Cherry, SlotMachineType::Bell, SlotMachineType::Diamond,
                                       SlotMachineType::Clover, SlotMachineType::Dice, SlotMachineType::Dragon}) {
        const int id = MachineId(kind);
        const SlotMachineRngData* table = game.OutcomeMap.Find(id);
        ASSERT_NE(table, nullptr) << EnumName(kind);
        OrderedMap<SlotOutcomeType, int> counts;
        for (int draw = 0; draw < kDraws; ++draw)
            ++counts[Rng().SpinMachine(id)];
        double total = 0.;
        for (const SlotOutcomeData& outcome : table->PossibleOutcomes)
            total += outcome.Weight;
        // Draws are counted by type but compared entry by entry, so this relies on each type
        // appearing once per table.
        for (const SlotOutcomeData& outcome : table->PossibleOutcomes) {
            const double p = outcome.Weight / total;
            const double share = static_cast<double>(counts.ValueOr(outcome.OutcomeType)) / kDraws;
            EXPECT_NEAR(share, p, 5. * std::sqrt(p * (1. - p) / kDraws))
                << EnumName(kind) << " " << EnumName(outcome.OutcomeType);
            EXPECT_NEAR(Rng().GetOutcomeChancePercentage(id, outcome.OutcomeType), p * 100., 1e-3);
        }
    }
}

TEST_F(RngManagerTest, AFullVipStoreWithholdsTheMegaJackpot) {
    // Mined tokens reaching the capacity, and a kind without any store, both count as full.
    for (const auto& [mined, capacity] : {std::pair<Money, Money>{3, 3}, {5, 3}, {0, 0}}) {
        Floor.Mined = mined;
        Floor.Capacity = capacity;
        OrderedMap<SlotOutcomeType, int> counts;
        for (int draw = 0; draw < 20'000; ++draw)
            ++counts[Rng().SpinMachine(1)];
        EXPECT_EQ(counts.ValueOr(MegaJackpot), 0) << mined << " of " << capacity;
        EXPECT_EQ(Chance(MegaJackpot), 0.f);
        // The other outcomes share what is left: 45 of 99 for a normal payout.
        EXPECT_NEAR(Chance(NormalPayout), 4500.f / 99.f, 1e-3f);
        // With 20,000 draws one standard deviation is about 0.0035, so the margin of 0.02 is more
        // than five of them.
        EXPECT_NEAR(counts.ValueOr(NormalPayout) / 20'000., 45. / 99., 0.02);
    }
    // Two of three tokens mined is the closest state to full that still allows the mega jackpot.
    // At 1 in 100 about 200 are expected, well above the bound of 100.
    Floor.Mined = 2;
    Floor.Capacity = 3;
    int megas = 0;
    for (int draw = 0; draw < 20'000; ++draw)
        megas += Rng().SpinMachine(1) == MegaJackpot;
    EXPECT_GT(megas, 100) << "one token of room lets it back in";
    EXPECT_FLOAT_EQ(Chance(MegaJackpot), 1.f);
}

TEST_F(RngManagerTest, TheWalletsStoresDecideWhatIsFull) {
    // Puts the real wallet, upgrades and statistics back in place of the fake floor, which no
    // longer has any effect in this test.
    Rng().SetFloorAnswers(FloorAnswers::Game());
    // Copied out before key 2 is added, so the assignment does not depend on the map keeping its
    // entries in place.
    const SlotMachineRngData cherry = Database.OutcomeMap[1];
    Database.OutcomeMap[2] = cherry;
    CurrencyManager& wallet = CurrencyManager::Instance();
    // Exactly the amount that fills the store, so adding it later moves the machine from having
    // room to full in one step.
    const Money room = wallet.GetVipTokenCapacityForMachine(1) - wallet.GetVipTokenResourceFromMachine(1);
    ASSERT_GT(room, 0) << "a new game's cherry machine has room for a token";
    // The spin count now comes from the real statistics, and a new game would still be within its
    // scripted spins; ten spins move it on to the table.
    StatsManager::Instance().IncrementTotalSpinsForMachineType(SlotMachineType::Cherry, 10);
    EXPECT_GT(Chance(MegaJackpot), 0.f);
    // No store means 0 mined of a capacity of 0, which counts as full.
    EXPECT_EQ(Rng().GetOutcomeChancePercentage(2, MegaJackpot), 0.f) << "the bell machine has no store yet";
    wallet.AddVipTokenResourceToMachine(1, room);
    EXPECT_EQ(Chance(MegaJackpot), 0.f);
    for (int draw = 0; draw < 5'000; ++draw)
        ASSERT_NE(Rng().SpinMachine(1), MegaJackpot);
}

TEST_F(RngManagerTest, TablesWithoutWeightGiveTheirFallback) {
    struct Case {
        std::vector<SlotOutcomeData> Outcomes;
        bool Full;
        SlotOutcomeType Expected;
    };
    // When no weight is left, the last entry of the table is the answer. With a full store the
    // mega jackpot is passed over, so {PoopCoin, Jackpot, MegaJackpot} gives Jackpot, and a table
    // of nothing but mega jackpots gives Nothing.
    const std::vector<Case> cases{
        {{{Jackpot, 0}, {PoopCoin, 0}}, false, PoopCoin},
        {{{PoopCoin, 0}, {Jackpot, 0}, {MegaJackpot, 0}}, false, MegaJackpot},
        {{{PoopCoin, 0}, {Jackpot, 0}, {MegaJackpot, 0}}, true, Jackpot},
        {{{MegaJackpot, 0}, {MegaJackpot, 0}}, true, Nothing},
        // The only weight is withheld, so nothing is left to draw from.
        {{{NormalPayout, 0}, {MegaJackpot, 5}}, true, NormalPayout},
    };
    for (const Case& test : cases) {
        Database.OutcomeMap[1] = Table(test.Outcomes);
        // The capacity stays at 1, so one mined token fills the store and none leaves room.
        Floor.Mined = test.Full ? 1 : 0;
        EXPECT_EQ(Rng().SpinMachine(1), test.Expected) << EnumName(test.Expected);
    }
}

TEST_F(RngManagerTest, IncreasersAddToTheWeightsUnclamped) {
    // The 50 is added to the weight and to the total alike: 4 + 50 = 54 out of 150, or 36 percent.
    const OutcomeChanceIncreasers more{{Jackpot, 50.f}};
    EXPECT_NEAR(Chance(Jackpot, &more), 54.f / 150.f * 100.f, 1e-3f);
    // A negative increaser lowers the total too: 100 - 40 leaves 60.
    const OutcomeChanceIncreasers none{{Nothing, -40.f}};
    EXPECT_NEAR(Chance(NormalPayout, &none), 75.f, 1e-3f);
    EXPECT_EQ(Chance(Nothing, &none), 0.f);
    // The increaser brings the weight to exactly 0, and an entry of weight 0 must not be drawn
    // while others have weight.
    for (int draw = 0; draw < 5'000; ++draw)
        EXPECT_NE(Rng().SpinMachine(1, &none), Nothing);
}

TEST_F(RngManagerTest, PrestigeMultipliersAccumulate) {
    // Fetches the table anew on each call, because the multiplier is applied to the data that
    // GetRngData returns. Index 2 is PoopCoin.
    const auto poopWeight = [] { return Rng().GetRngData(1)->PossibleOutcomes.at(2).Weight; };
    Rng().AddMachineOutcomeChanceMultiplier(1, PoopCoin, 1.2f);
    EXPECT_FLOAT_EQ(poopWeight(), 12.f);
    Rng().AddMachineOutcomeChanceMultiplier(1, PoopCoin, 1.2f);
    // Multipliers are summed, not multiplied: 1.2 + 1.2 = 2.4 gives 24, where 1.2 × 1.2 would give
    // 14.4. The first one replaces the implied 1 instead of adding to it, or the earlier result
    // would have been 22.
    EXPECT_FLOAT_EQ(poopWeight(), 24.f);
}

// A bought upgrade sets its outcome's weight from the authored one and the prestige multiplier no longer counts; the
// frenzy lifts the jackpots only of a kind whose jackpot upgrade is bought.
TEST_F(RngManagerTest, AnUpgradedOutcomeIgnoresThePrestigeMultiplierAndTheFrenzyNeedsTheJackpotUpgrade) {
    Rng().AddMachineOutcomeChanceMultiplier(1, Jackpot, 10.f);
    Rng().AddMachineOutcomeChanceMultiplier(1, Nothing, 10.f);
    Rng().AddMachineOutcomeChanceMultiplier(1, PoopCoin, 2.f);
    // The last two fields are the expected weights. In a frenzy with the jackpot upgrade, 5 × 4 ×
    // 1.5 = 30 and the prestige 10 is ignored; without the upgrade the weight stays 4 × 10 = 40
    // whatever the frenzy. Level 3 gives the same as level 1 would, since only the upgrade's value
    // enters the sum.
    const struct {
        const char* Case;
        int JackpotLevel;
        int NothingLevel;
        float Frenzy;
        float Jackpot;
        float Nothing;
    } cases[] = {
        {"no upgrade", 0, 0, 1.f, 4.f * 10.f, 40.f * 10.f},
        {"a frenzy without the jackpot upgrade", 0, 0, 5.f, 4.f * 10.f, 40.f * 10.f},
        {"the jackpot upgrade", 1, 0, 1.f, 4.f * 1.5f, 40.f * 10.f},
        {"a frenzy with the jackpot upgrade", 3, 0, 5.f, 5.f * 4.f * 1.5f, 40.f * 10.f},
        {"the nothing upgrade", 0, 2, 5.f, 4.f * 10.f, 40.f * 0.25f},
        {"both upgrades in a frenzy", 1, 2, 5.f, 5.f * 4.f * 1.5f, 40.f * 0.25f},
    };
    for (const auto& test : cases) {
        // The values are set even when the level is 0, which shows that the level alone decides
        // whether an upgrade counts.
        Floor.Levels[SlotMachineUpgradeType::JackpotChanceIncrease] = test.JackpotLevel;
        Floor.Values[SlotMachineUpgradeType::JackpotChanceIncrease] = 1.5f;
        Floor.Levels[SlotMachineUpgradeType::NothingResultChanceDecrease] = test.NothingLevel;
        Floor.Values[SlotMachineUpgradeType::NothingResultChanceDecrease] = 0.25f;
        Rng().SetJackpotFrenzyMultiplier(test.Frenzy);
        const std::optional<SlotMachineRngData> table = Rng().GetRngData(1);
        ASSERT_TRUE(table);
        std::vector<float> weights;
        for (const SlotOutcomeData& outcome : table->PossibleOutcomes)
            weights.push_back(outcome.Weight);
        // The outcomes that no upgrade touches keep their multiplier, or none.
        EXPECT_THAT(weights, testing::Pointwise(testing::FloatEq(),
                                                std::vector{1.f, test.Jackpot, 10.f * 2.f, 45.f, test.Nothing}))
            << test.Case;
        // The reported chance has to use the adjusted weights in the total as well: without
        // upgrades that is 40 out of 1 + 40 + 20 + 45 + 400 = 506, about 7.9 percent.
        EXPECT_NEAR(Chance(Jackpot), test.Jackpot / (1.f + test.Jackpot + 20.f + 45.f + test.Nothing) * 100.f, 1e-3f)
            << test.Case;
    }
    EXPECT_EQ(Rng().GetBaseOutcome(1)->PossibleOutcomes[1].Weight, 4.f) << "the base table stays as authored";
}

TEST_F(RngManagerTest, AResetEndsTheFrenzyAndForgetsTheMultipliers) {
    std::vector<bool> heard;
    const Subscription subscription =
        Rng().OnJackpotFrenzyStatusChanged.Subscribe([&](bool on) { heard.push_back(on); });
    Rng().SetJackpotFrenzyMultiplier(3.f);
    // Setting the same multiplier again still notifies listeners, which is why two true values are
    // expected before the reset's false.
    Rng().SetJackpotFrenzyMultiplier(3.f);
    Rng().AddMachineOutcomeChanceMultiplier(1, NormalPayout, 3.f);
    EXPECT_TRUE(Rng().IsFrenzyActiveNow());
    Rng().ResetEntity();
    EXPECT_FALSE(Rng().IsFrenzyActiveNow());
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    // Back at the authored 45; with the multiplier of 3 still in force it would be 135.
    EXPECT_FLOAT_EQ(Rng().GetRngData(1)->PossibleOutcomes[3].Weight, 45.f);
}

TEST_F(RngManagerTest, AKindWithoutATableComesToNothing) {
    LogCapture log;
    // The floor's spin count is past the script, so the missing table is really looked up: the
    // draw logs the id and falls back to Nothing instead of throwing.
    EXPECT_EQ(Rng().SpinMachine(42), Nothing);
    EXPECT_EQ(Rng().GetOutcomeChancePercentage(42, Nothing), 0.f);
    EXPECT_TRUE(log.Contains("No RNG data or outcomes found for id 42"));
}

TEST(OutcomeTables, ABadTableIsNamedWithItsField) {
    // The file name passed here is the one that error messages must repeat, so that an author can
    // find the bad table.
    const auto read = [](std::string_view json) {
        return DataNode::Parse(json, "outcomes.json", DataDialect::Content).As<RngDatabase>();
    };
    // A valid table has to pass first; otherwise the failures below could come from the shape of
    // the JSON rather than from the flaw in each one.
    EXPECT_NO_THROW(read(R"({"OutcomeMap": {"1": {"PossibleOutcomes": [{"OutcomeType": "Jackpot", "Weight": 1}]}}})"));
    // In turn: a negative weight, an empty outcome list, an unknown outcome name and a misspelt
    // field.
    for (const std::string_view bad :
         {R"({"OutcomeMap": {"1": {"PossibleOutcomes": [{"OutcomeType": "Jackpot", "Weight": -1}]}}})",
          R"({"OutcomeMap": {"1": {"PossibleOutcomes": []}}})",
          R"({"OutcomeMap": {"1": {"PossibleOutcomes": [{"OutcomeType": "Big", "Weight": 1}]}}})",
          R"({"OutcomeMap": {"1": {"PossibleOutcomes": [{"Outcome": "Jackpot"}]}}})"}) {
        try {
            read(bad);
            // Reached only when a bad table was accepted. It records the failure and the loop goes
            // on, so the remaining tables are still tried.
            ADD_FAILURE() << bad;
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("outcomes.json")) << bad;
            EXPECT_THAT(error.what(),
                        testing::AnyOf(testing::HasSubstr("Weight"), testing::HasSubstr("PossibleOutcomes"),
                                       testing::HasSubstr("Big"), testing::HasSubstr("Outcome")))
                << error.what();
        }
    }
}

} // namespace
} // namespace velmora
