/*
 * Turns mucko payouts into falling props and checks each stage of the way. The rule tests call
 * free functions that map a payout to a prop kind and a list of triggers, one trigger for each
 * prop, and need no game. The spawner tests run those triggers through a live spawner with a
 * hand-built look and short, known timings, counting what is on screen and what has landed. The
 * art tests use the shipped look, and check that its file is refused when art is keyed by a
 * trigger the rules do not know.
 */
#include "progression/mucko/rewards/mucko_reward_spawner.hpp"

#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/random.hpp"
#include "engine/ui/build.hpp"
#include "progression/mucko/mucko_traits.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Strings = std::vector<std::string>;

// The count must not be negative, because the cast to size_t would turn it into a huge length.
Strings Times(int count, const std::string& trigger) {
    return Strings(static_cast<std::size_t>(count), trigger);
}

Strings Join(std::initializer_list<Strings> groups) {
    Strings joined;
    for (const Strings& group : groups)
        joined.insert(joined.end(), group.begin(), group.end());
    return joined;
}

MuckoPayoutTrait Currency(CoinType type, int amount) {
    return {CurrencyPayoutTrait{type, amount, {}}};
}

// The largest denomination goes first: 63 is two 25s, one 10 and three 1s, while 24 has no 25 in
// it and becomes two 10s and four 1s. Zero and negative amounts still give a single Cosmetic1, so
// the list is not empty for them.
TEST(MuckoRewardRules, TicketsGoByTwentyFivesTensAndOnesAndNothingStillDropsOne) {
    const struct {
        int Tickets;
        Strings Expected;
    } cases[] = {
        {0, {"Cosmetic1"}},
        {-4, {"Cosmetic1"}},
        {25, {"Cosmetic25"}},
        {24, Join({Times(2, "Cosmetic10"), Times(4, "Cosmetic1")})},
        {63, Join({Times(2, "Cosmetic25"), {"Cosmetic10"}, Times(3, "Cosmetic1")})},
        {10, {"Cosmetic10"}},
    };
    for (const auto& [tickets, expected] : cases)
        EXPECT_THAT(TicketTriggers(tickets), ElementsAreArray(expected)) << tickets;
}

// The level is the place of the digit and the count is its value: 305 gives five Lvl1, nothing for
// the zero in the tens, then three Lvl3. The number of chips is therefore the sum of the digits,
// and an amount of zero or less falls back to one Lvl1.
TEST(MuckoRewardRules, ChipsAreOnePerUnitOfEachDigitFromTheUnitsUp) {
    EXPECT_THAT(ChipTriggers(305), ElementsAreArray(Join({Times(5, "Lvl1"), Times(3, "Lvl3")})));
    EXPECT_THAT(ChipTriggers(1000), ElementsAre("Lvl4"));
    EXPECT_THAT(ChipTriggers(0), ElementsAre("Lvl1"));
    EXPECT_THAT(ChipTriggers(-50), ElementsAre("Lvl1"));
    // A big win stays a handful of chips, not one for each unit.
    EXPECT_EQ(ChipTriggers(600000).size(), 6u);
}

TEST(MuckoRewardRules, EachTraitDropsItsKindAndOnlyCurrencySpreads) {
    const auto poop = RewardDropFor(Currency(CoinType::Poop, 3));
    ASSERT_TRUE(poop);
    EXPECT_EQ(poop->Kind, MuckoMachineRewardType::Poop);
    EXPECT_EQ(poop->Triggers.size(), 3u);
    EXPECT_TRUE(poop->Spread);
    // Zero Poop still yields a drop, only with no triggers in it. That differs from no drop at
    // all, which is what the Cosmetic coin gives below.
    EXPECT_TRUE(RewardDropFor(Currency(CoinType::Poop, 0))->Triggers.empty());
    EXPECT_EQ(RewardDropFor(Currency(CoinType::RAM, 2))->Kind, MuckoMachineRewardType::RAM);
    EXPECT_EQ(RewardDropFor(Currency(CoinType::Gold, 20))->Kind, MuckoMachineRewardType::Chips);
    // Cosmetic paid as a currency has no prop. Cosmetic tickets drop through their own trait,
    // checked at the end of this test.
    EXPECT_FALSE(RewardDropFor(Currency(CoinType::Cosmetic, 5)));

    const auto booster = RewardDropFor({BoosterPayoutTrait{MuckoBoosterType::SpinAll, 2}});
    EXPECT_EQ(booster->Kind, MuckoMachineRewardType::Ticket);
    EXPECT_THAT(booster->Triggers, ElementsAre("SpinAll", "SpinAll"));
    EXPECT_FALSE(booster->Spread);
    const auto machines = RewardDropFor({MachinePayoutTrait{SlotMachineType::Dice, 3}});
    EXPECT_EQ(machines->Kind, MuckoMachineRewardType::Ticket);
    EXPECT_THAT(machines->Triggers, ElementsAre("Machine", "Machine", "Machine"));
    EXPECT_THAT(RewardDropFor({CosmeticTicketPayoutTrait{26}})->Triggers, ElementsAre("Cosmetic25", "Cosmetic1"));
}

// Ties the two halves of the rules together: whatever trigger RewardDropFor produces,
// CanCarryTrigger must accept for the same kind, or a look could not give that prop its own art.
// The largest int has ten digits and so reaches Lvl10, and 36 tickets use all three ticket sizes.
TEST(MuckoRewardRules, ArtCanBeKeyedOnlyByATriggerThatSomePrizeDrops) {
    const MuckoPayoutTrait prizes[] = {
        Currency(CoinType::Gold, 9876543),
        Currency(CoinType::Gold, std::numeric_limits<int>::max()),
        {CosmeticTicketPayoutTrait{36}},
        {MachinePayoutTrait{SlotMachineType::Bell, 2}},
        {BoosterPayoutTrait{MuckoBoosterType::JackpotFrenzy, 1}},
        {BoosterPayoutTrait{MuckoBoosterType::Multiplier, 1}},
    };
    for (const MuckoPayoutTrait& prize : prizes) {
        const auto drop = RewardDropFor(prize);
        ASSERT_TRUE(drop);
        for (const std::string& trigger : drop->Triggers)
            EXPECT_TRUE(CanCarryTrigger(drop->Kind, trigger)) << trigger;
    }
    // Levels are accepted up to 19, beyond the ten digits an int can have. Lvl20 is the first one
    // refused.
    EXPECT_TRUE(CanCarryTrigger(MuckoMachineRewardType::Chips, "Lvl19"));

    // Matching is exact: case counts, a level needs a number from 1 to 19 with nothing after it,
    // and a trigger of one kind is no good for another. Poop and RAM are tried with triggers that
    // belong to chips and tickets.
    const std::pair<MuckoMachineRewardType, std::string_view> refused[] = {
        {MuckoMachineRewardType::Ticket, "machine"}, {MuckoMachineRewardType::Ticket, "Cosmetic5"},
        {MuckoMachineRewardType::Ticket, ""},        {MuckoMachineRewardType::Ticket, "Lvl1"},
        {MuckoMachineRewardType::Chips, "Lvl0"},     {MuckoMachineRewardType::Chips, "Lvl20"},
        {MuckoMachineRewardType::Chips, "Lvl"},      {MuckoMachineRewardType::Chips, "Lvl3x"},
        {MuckoMachineRewardType::Chips, "Lvl-1"},    {MuckoMachineRewardType::Chips, "Machine"},
        {MuckoMachineRewardType::Poop, "Lvl1"},      {MuckoMachineRewardType::RAM, "Machine"},
    };
    for (const auto& [kind, trigger] : refused)
        EXPECT_FALSE(CanCarryTrigger(kind, trigger)) << RewardTypeName(kind) << " " << trigger;
}

TEST(MuckoRewardRules, BandsPutOnePositionInEachEqualSliceInSomeOrder) {
    RandomGenerator random(7);
    EXPECT_TRUE(BandPositions(0, -6.f, 0.5f, random).empty());
    // A single band is the whole range, so the one position may fall anywhere from end to end.
    const std::vector<float> one = BandPositions(1, -6.f, 0.5f, random);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_GE(one[0], -6.f);
    EXPECT_LE(one[0], 0.5f);

    // Two bands split the 6.5 units from -6 to 0.5 at -2.75. The lower of the two positions must
    // lie in the first band and the higher in the second, whichever comes first in the list. If
    // both orders were equally likely, forty draws without a swap would have a chance of about one
    // in a million million.
    bool swapped = false;
    for (int draw = 0; draw < 40; ++draw) {
        const std::vector<float> two = BandPositions(2, -6.f, 0.5f, random);
        ASSERT_EQ(two.size(), 2u);
        const auto [low, high] = std::minmax(two[0], two[1]);
        EXPECT_GE(low, -6.f);
        EXPECT_LE(low, -2.75f);
        EXPECT_GE(high, -2.75f);
        EXPECT_LE(high, 0.5f);
        swapped = swapped || two[0] > two[1];
    }
    EXPECT_TRUE(swapped) << "the bands never came out of order";

    std::vector<float> five = BandPositions(5, 0.f, 100.f, random);
    // Sorting undoes the shuffle, so index and band agree: position 2 must lie between 40 and 60.
    // Both ends are inclusive because neighbouring bands share an edge.
    std::ranges::sort(five);
    for (std::size_t band = 0; band < five.size(); ++band) {
        EXPECT_GE(five[band], 20.f * static_cast<float>(band));
        EXPECT_LE(five[band], 20.f * static_cast<float>(band + 1));
    }
}

class MuckoRewardSpawnerTest : public GameTest {
protected:
    MuckoRewardSpawnerTest() {
        LaunchEmpty();
        Look.TimeGapOverrides = {{"Chips", 0.1f}};
        MuckoRewardPropLook prop;
        prop.Art = {"mucko/chip_1"};
        prop.PhysicsActivationDelay = 0.5f;
        prop.TweenDuration = 0.7f;
        // Poop and RAM are left without a template on purpose of the tests: one below needs a kind
        // that has none.
        Look.Props = {{"Chips", prop}, {"Ticket", prop}};
        ui::Canvas& canvas = ui::Canvas::Create("Rewards");
        ui::Box& point = ui::AddBox(canvas, "SpawnPoint");
        Spawner = point.Object().Add<MuckoMachineRewardSpawner>(point, Look);
        Listen(Spawner->OnChipReachedBottom, [this] { ++Landed; });
    }

    // Args is deduced from the event and Callback from the second argument, so one helper serves
    // events of any signature. The subscription is stored for the life of the fixture.
    template <class... Args, class Callback>
    void Listen(const Event<Args...>& event, Callback callback) {
        _listeners.push_back(event.Subscribe(std::move(callback)));
    }

    MuckoRewardsLook Look;
    Handle<MuckoMachineRewardSpawner> Spawner;
    int Landed = 0;

private:
    std::vector<Subscription> _listeners;
};

// Gold 305 makes eight chips. The first appears before HandleRewardSpawns returns, the next at
// 0.1, 0.2 and 0.3 seconds, so four are out at 0.35. The eighth comes at 0.7, which is why the
// task is done at 0.85.
TEST_F(MuckoRewardSpawnerTest, PropsComeOneGapApartFallAndRemoveThemselves) {
    Task<> spawns = Spawner->HandleRewardSpawns(Currency(CoinType::Gold, 305));
    EXPECT_EQ(Spawner->ActiveCount(), 1u);
    Run(0.35f);
    EXPECT_EQ(Spawner->ActiveCount(), 4u);
    Run(0.5f);
    EXPECT_TRUE(spawns.IsDone());
    // A prop that lands also leaves the active list, so the two counts must add up to eight even
    // if some have already landed.
    EXPECT_EQ(Spawner->ActiveCount(), 8u - static_cast<std::size_t>(Landed));
    ASSERT_TRUE(RunUntil([this] { return Spawner->ActiveCount() == 0; }, 3.f));
    EXPECT_EQ(Landed, 8);
}

TEST_F(MuckoRewardSpawnerTest, APropHangsAMomentThenDropsAtOneSpeed) {
    const MuckoRewardPropLook& look = *Look.Props.Find("Chips");
    Task<> spawns = Spawner->HandleRewardSpawns(Currency(CoinType::Gold, 1));
    ASSERT_EQ(Spawner->ActiveCount(), 1u);
    const Handle<MuckoMachineRewardDropping> prop = Spawner->ActiveDroppings().front();
    const auto height = [&prop] { return ui::Box::Of(prop->Object()).PositionOffset().y; };
    const float start = height();
    // Stops just short of the activation delay, where the prop must not have moved; the next run
    // covers the rest of the delay.
    Run(look.PhysicsActivationDelay - 0.05f);
    EXPECT_FLOAT_EQ(height(), start);
    Run(0.05f);
    // A frame and a half of the drop either way, for where the steps fall.
    const float slack = 1.5f * look.DownwardMovementDistance / look.TweenDuration / 60.f;
    float done = 0.f;
    // Equal shares of time must give equal shares of distance, which a tween with easing would
    // miss. Run takes a step and not a total, so the time already spent is subtracted.
    for (const float share : {0.25f, 0.5f, 0.75f}) {
        Run(share * look.TweenDuration - done);
        done = share * look.TweenDuration;
        // A prop removes itself on landing, so the handle is checked before height() reads through
        // it.
        ASSERT_TRUE(prop) << share;
        EXPECT_NEAR(height() - start, share * look.DownwardMovementDistance, slack) << share;
    }
}

TEST_F(MuckoRewardSpawnerTest, DroppingTheTaskStopsNewPropsWhileFallingOnesFinish) {
    // The optional lets the test destroy the task halfway. Nine chips are due, and those at 0, 0.1
    // and 0.2 seconds are out when it goes.
    std::optional<Task<>> spawns = Spawner->HandleRewardSpawns(Currency(CoinType::Gold, 9));
    Run(0.25f);
    const std::size_t dropped = Spawner->ActiveCount();
    EXPECT_EQ(dropped, 3u);
    spawns.reset();
    // At 0.75 seconds no prop has landed yet, so an unchanged count shows that spawning stopped.
    // Had it gone on, eight would be out.
    Run(0.5f);
    EXPECT_EQ(Spawner->ActiveCount(), dropped);
    ASSERT_TRUE(RunUntil([this] { return Spawner->ActiveCount() == 0; }, 3.f));
    EXPECT_EQ(Landed, static_cast<int>(dropped));
}

TEST_F(MuckoRewardSpawnerTest, AKindWithoutATemplateEndsAtOnceAndSkippingClearsEveryProp) {
    Task<> poop = Spawner->HandleRewardSpawns(Currency(CoinType::Poop, 4));
    EXPECT_TRUE(poop.IsDone());
    EXPECT_EQ(Spawner->ActiveCount(), 0u);

    Task<> tickets = Spawner->HandleRewardSpawns({CosmeticTicketPayoutTrait{3}});
    Run(0.2f);
    ASSERT_GT(Spawner->ActiveCount(), 1u);
    EXPECT_EQ(Spawner->ActiveDroppings().front()->Trigger(), "Cosmetic1");
    Spawner->SkipRewardSpawns();
    EXPECT_EQ(Spawner->ActiveCount(), 0u);
    // Gives any late landing two frames to report. Props cleared by a skip do not count as landed.
    Step(2);
    EXPECT_EQ(Landed, 0);
}

class MuckoRewardArtTest : public GameTest {
protected:
    MuckoRewardArtTest() { LaunchEmpty(); }
};

// Every amount here comes to exactly one trigger, so the first active prop is the one under test.
// Gold 100, for example, has a single non-zero digit in the third place and drops one Lvl3 chip.
TEST_F(MuckoRewardArtTest, EachPrizeFallsWithItsOwnArtAndAMachinePrizeIsNoPlainTicket) {
    ui::Canvas& canvas = ui::Canvas::Create("Rewards");
    ui::Box& point = ui::AddBox(canvas, "SpawnPoint");
    MuckoMachineRewardSpawner& spawner =
        point.Object().Add<MuckoMachineRewardSpawner>(point, MuckoRewardsLook::Current());
    const struct {
        MuckoPayoutTrait Prize;
        std::string_view Art;
    } cases[] = {
        {{MachinePayoutTrait{SlotMachineType::Dice, 1}}, "mucko/ticket_machine"},
        {{CosmeticTicketPayoutTrait{1}}, "mucko/ticket"},
        {{CosmeticTicketPayoutTrait{10}}, "mucko/ticket_silver"},
        {{CosmeticTicketPayoutTrait{25}}, "mucko/ticket_gold"},
        {{BoosterPayoutTrait{MuckoBoosterType::SpinAll, 1}}, "icons/SpinAll_TextIcon"},
        {Currency(CoinType::Gold, 100), "mucko/chip_3"},
    };
    for (const auto& [prize, art] : cases) {
        Task<> spawns = spawner.HandleRewardSpawns(prize);
        ASSERT_EQ(spawner.ActiveCount(), 1u) << art;
        const ui::Image* image = spawner.ActiveDroppings().front()->Object().Get<ui::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Art.Address(), art);
        // Clears the prop so that the next case starts from an empty list and its count of one
        // holds.
        spawner.SkipRewardSpawns();
        Step();
    }
}

TEST_F(MuckoRewardArtTest, ArtKeyedByATriggerNoPrizeDropsIsRefusedByItsField) {
    const std::string shipped = Assets::Current().ReadText("data/mucko/rewards.json");
    const struct {
        std::string_view Key;
        std::string_view Misspelt;
        std::string_view Field;
    } cases[] = {
        {R"("Machine":)", R"("Machines":)", "Props.Ticket.TriggerArt.Machines"},
        {R"("Lvl8":)", R"("Lvl20":)", "Props.Chips.TriggerArt.Lvl20"},
    };
    for (const auto& [key, misspelt, field] : cases) {
        // Each case spoils a fresh copy of the shipped text, so one misspelling cannot hide the
        // other.
        std::string text = shipped;
        const std::size_t at = text.find(key);
        // Without this check a key that is gone from the shipped file would reach replace() as
        // npos, which throws.
        ASSERT_NE(at, std::string::npos) << key;
        text.replace(at, key.size(), misspelt);
        EXPECT_THAT([&text] { DataNode::Parse(text, "rewards.json", DataDialect::Content).As<MuckoRewardsLook>(); },
                    testing::ThrowsMessage<DataError>(testing::HasSubstr(field)));
    }
}

TEST_F(MuckoRewardSpawnerTest, TheGapOfAKindIsItsOverrideOrTheDefault) {
    // Set after the spawner was built, and still expected to show in its answer, so the spawner
    // has to read this Look and not a copy taken at construction.
    Look.DefaultTimeGapBetweenSpawns = 0.03f;
    EXPECT_FLOAT_EQ(Spawner->GetTimeGapForRewardType(MuckoMachineRewardType::Chips), 0.1f);
    EXPECT_FLOAT_EQ(Spawner->GetTimeGapForRewardType(MuckoMachineRewardType::RAM), 0.03f);
}

} // namespace
} // namespace velmora
