#include "core/save/local_data_service.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/base/names.hpp"
#include "engine/data/data_node.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/mucko/mucko_reels.hpp"
#include "progression/mucko/mucko_rng_resolver.hpp"
#include "progression/mucko/panel/mucko_machine_panel.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"
#include "support/test_game.hpp"

#include <fmt/format.h>

#include <map>

namespace velmora {
namespace {

using enum MuckoMachineBetType;

// The shipped machine with every pause of the spin at nothing, so that thousands of spins fit in a test.
std::string QuickMachine() {
    std::string text = Assets::Current().ReadText("data/mucko/machine.json");
    for (const char* field : {"SymbolFillDelay", "SlotDelayBetweenStopsMin", "SlotDelayBetweenStopsMax",
                              "PayoutsStartDelay", "LastReelAppearDelayForExcitement", "ClaimButtonAppearDelay",
                              "PayoutLineRevealGap", "RewardsSpawnStartDelay", "DelayBetweenEachRewardSpawn"}) {
        const std::string key = fmt::format("\"{}\": ", field);
        const std::size_t at = text.find(key);
        const std::size_t end = text.find_first_of(",\n", at + key.size());
        text.replace(at + key.size(), end - at - key.size(), "0");
    }
    return text;
}

// Outcomes that always win: one line of Chips, which pays Gold by the bet.
std::string OnlyWins(std::string_view lines) {
    std::string text = Assets::Current().ReadText("data/mucko/outcomes.json");
    const std::size_t at = text.find("\"PossibleOutcomes\"");
    return text.substr(0, at) + fmt::format(R"("PossibleOutcomes": [{{"OutcomeName": "Win", "Weight": 1,
        "WinningLines": [{}]}}]}})",
                                            lines);
}

const std::string kChipsOnMiddle = R"({"PayoutLine": "Middle", "MatchCount": 3, "ForcedSymbol": "Chips"})";

class MuckoSpinCycleTest : public GameTest {
protected:
    // The overlay is written from the game's own files, and read by the games launched after.
    void LaunchWith(std::optional<std::string> outcomes, bool quick) {
        if (quick)
            _assets.Write("data/mucko/machine.json", QuickMachine());
        if (outcomes)
            _assets.Write("data/mucko/outcomes.json", OnlyWins(*outcomes));
        Options.Core.AssetsFolder = _assets.Path();
        Launch();
    }

    static MuckoMachineManager& Machine() { return MuckoMachineManager::Instance(); }
    static Money Gold() { return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Gold); }

    void Open() {
        Machine().DeactivateMuckoMachine();
        Machine().ActivateMuckoMachine();
    }

    // Every line open, and every spin fills the grid with Rolls.
    void OpenOnAFullGridOfRolls() {
        LaunchWith(R"({"PayoutLine": "Full House", "MatchCount": 15, "ForcedSymbol": "Roll"})", false);
        Machine().UnlockMiddleLine();
        Machine().UnlockUpperLine();
        Machine().UnlockLowerLine();
        Open();
    }
    static int FullGridsOfRolls() {
        return StatsManager::Instance().StatsData().Total15XJackpotPerSymbol.Value().ValueOr("Roll");
    }

    // Spins and stops as a player would, once the result is on the reels.
    void SpinToResult() {
        Machine().StartSpin();
        ASSERT_TRUE(RunUntil([] {
            Machine().StopSpin();
            return Machine().Phase() != MuckoSpinPhase::Spinning;
        }));
        ASSERT_TRUE(RunUntil([] { return !Machine().IsMachineSpinning(); }));
    }

    // The texts of the payout table's shown entries, row by row.
    static std::vector<std::string> PayoutTable() {
        std::vector<std::string> texts;
        for (const auto& row : MuckoMachinePanelView::Current()->PayoutInfoPanel().PayoutInfoRowViews())
            for (const auto& entry : row->InfoRowContentViews())
                if (row->IsActive() && entry->IsActive())
                    texts.push_back(entry->PayoutLabel().Text());
        return texts;
    }
    static bool PayoutTableShows(std::string_view text) {
        const std::vector<std::string> table = PayoutTable();
        return std::any_of(table.begin(), table.end(),
                           [text](const std::string& entry) { return entry.find(text) != std::string::npos; });
    }
    static std::string FirstRewardRow() {
        return MuckoMachinePanelView::Current()->RewardPanel().RewardInfoFields().at(0)->AmountLabel().Text();
    }

    // What Chips pay for three cells at a bet.
    static Money ChipsPay(MuckoMachineBetType bet) {
        const MuckoPayoutTier* tier = Machine().Database().FindSymbol("Chips")->GetPayout(3);
        return std::get<CurrencyPayoutTrait>(tier->GetPayouts(bet).front().Kind).Amount;
    }

private:
    AssetsOverlay _assets;
};

TEST_F(MuckoSpinCycleTest, AWinPaysAndItsTableShowsTheBetItWasStakedAtWhateverIsSelectedUntilItIsCollected) {
    LaunchWith(kChipsOnMiddle, true);
    Open();
    Machine().SetSelectedBetType(BetOption_4);
    const std::vector<std::string> highTable = PayoutTable();
    Machine().SetSelectedBetType(BetOption_1);
    const std::vector<std::string> lowTable = PayoutTable();
    ASSERT_NE(lowTable, highTable);
    SpinToResult();
    ASSERT_EQ(Machine().Phase(), MuckoSpinPhase::PresentingWin);
    // Bet low, then pick the highest bet while the win is on show: the table that replaces the win's rows shows the
    // prizes that Continue pays, and the picked bet's once the win is collected.
    Machine().SetSelectedBetType(BetOption_4);
    EXPECT_EQ(Machine().CurrentData().SelectedBetType, BetOption_4);
    EXPECT_TRUE(MuckoMachinePanelView::Current()->PayoutInfoPanel().IsActive());
    EXPECT_EQ(PayoutTable(), lowTable);
    const Money before = Gold();
    Machine().SkipRewardsSequence();
    EXPECT_EQ(Gold() - before, ChipsPay(BetOption_1));
    ASSERT_NE(ChipsPay(BetOption_1), ChipsPay(BetOption_4));
    EXPECT_EQ(PayoutTable(), highTable);

    // The next spin is staked at the new bet and pays at it.
    SpinToResult();
    Machine().SetSelectedBetType(BetOption_2);
    const Money next = Gold();
    Machine().SkipRewardsSequence();
    EXPECT_EQ(Gold() - next, ChipsPay(BetOption_4));
}

// A full grid of Cherries wins two free Cherry machines at the first bet; the floor takes as many as it has room for.
TEST_F(MuckoSpinCycleTest, AMachinePrizeShowsOnlyWhatTheFloorHasRoomForAndPaysJustThat) {
    LaunchWith(R"({"PayoutLine": "Full House", "MatchCount": 15, "ForcedSymbol": "Cherry"})", true);
    Machine().UnlockMiddleLine();
    Machine().UnlockUpperLine();
    Machine().UnlockLowerLine();
    ItemsManager& items = ItemsManager::Instance();
    const int cherry = static_cast<int>(SlotMachineType::Cherry);
    const int max = items.GetMaxStackSizeForItem(cherry);
    items.SpawnItemByID(cherry, max - 1 - items.GetCurrentStackSizeForItem(cherry));
    Open();

    SpinToResult();
    ASSERT_EQ(Machine().Phase(), MuckoSpinPhase::PresentingWin);
    EXPECT_EQ(FirstRewardRow(), "+1 FREE <sprite name=Cherry_TextIcon>");
    Machine().SkipRewardsSequence();
    EXPECT_EQ(items.GetCurrentStackSizeForItem(cherry), max);

    // At the maximum, the table and the next win say that there is no room, and Continue adds none.
    EXPECT_TRUE(PayoutTableShows("NO ROOM <sprite name=Cherry_TextIcon>"));
    EXPECT_FALSE(PayoutTableShows("FREE <sprite name=Cherry_TextIcon>"));
    SpinToResult();
    ASSERT_EQ(Machine().Phase(), MuckoSpinPhase::PresentingWin);
    EXPECT_EQ(FirstRewardRow(), "NO ROOM <sprite name=Cherry_TextIcon>");
    Machine().SkipRewardsSequence();
    EXPECT_EQ(items.GetCurrentStackSizeForItem(cherry), max);
}

TEST_F(MuckoSpinCycleTest, AWinLeftWaitingIsPaidOnceWhenTheGameGoesAwayAndOnceOverARestart) {
    LaunchWith(kChipsOnMiddle, true);
    Open();
    const Money pay = ChipsPay(BetOption_1);
    SpinToResult();
    const Money start = Gold();
    // To the background: paid before the save, and Continue on return pays nothing more.
    Engine::Current().SetFocused(false);
    EXPECT_EQ(Gold() - start, pay);
    Engine::Current().SetFocused(true);
    Machine().SkipRewardsSequence();
    EXPECT_EQ(Gold() - start, pay);
    EXPECT_EQ(Machine().Phase(), MuckoSpinPhase::Idle);

    // Quitting with the win still waiting: the save holds it.
    SpinToResult();
    ASSERT_TRUE(Machine().HasUnpaidWin());
    Launch();
    EXPECT_EQ(Gold() - start, 2 * pay);
}

TEST_F(MuckoSpinCycleTest, StopAndContinueEachActOnceForASpin) {
    LaunchWith(kChipsOnMiddle, false);
    Open();
    int stoppedReels = 0;
    const Subscription counting = Machine().OnReelStopped.Subscribe([&stoppedReels](int) { ++stoppedReels; });
    Machine().StartSpin();
    // Continue while the reels turn does nothing, and Stop waits for the result to be on the reels.
    Machine().SkipRewardsSequence();
    Machine().StopSpin();
    EXPECT_EQ(Machine().Phase(), MuckoSpinPhase::Spinning);
    ASSERT_TRUE(RunUntil([] {
        Machine().StopSpin();
        return Machine().Phase() == MuckoSpinPhase::Stopping;
    }));
    // A second press while the reels stop, and another a moment later.
    Machine().StopSpin();
    Run(0.15f);
    Machine().StopSpin();
    ASSERT_TRUE(RunUntil([] { return Machine().Phase() == MuckoSpinPhase::PresentingWin; }));
    EXPECT_EQ(stoppedReels, 3);
    const Money before = Gold();
    Machine().SkipRewardsSequence();
    Machine().SkipRewardsSequence();
    EXPECT_EQ(Gold() - before, ChipsPay(BetOption_1));
}

TEST_F(MuckoSpinCycleTest, AFullGridCountsItsJackpotEvenWhenContinueComesAtOnce) {
    OpenOnAFullGridOfRolls();
    const auto count = FullGridsOfRolls;
    const int before = count();
    int delayed = 0;
    const Subscription excitement = Machine().OnLastReelDelayedForExcitement.Subscribe([&delayed] { ++delayed; });
    SpinToResult();
    ASSERT_EQ(Machine().Phase(), MuckoSpinPhase::PresentingWin);
    Machine().SkipRewardsSequence();
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(delayed, 1);
    Run(2.f);
    EXPECT_EQ(count(), before + 1);
}

// The last reel keeps the player waiting only when every cell before it shows one symbol; one cell apart is enough
// to spare the wait.
TEST_F(MuckoSpinCycleTest, TheLastReelWaitsOnlyWhenEveryCellBeforeItMatches) {
    const auto rolls = [](std::string_view line, int cells) {
        return fmt::format(R"({{"PayoutLine": "{}", "MatchCount": {}, "ForcedSymbol": "Roll"}})", line, cells);
    };
    const struct {
        const char* Case;
        std::string Lines;
        int Waits;
    } cases[] = {
        {"four columns of Rolls", rolls("Upper", 4) + "," + rolls("Middle", 4) + "," + rolls("Lower", 4), 1},
        {"one cell apart", rolls("Upper", 3) + "," + rolls("Middle", 4) + "," + rolls("Lower", 4), 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Case);
        LaunchWith(test.Lines, true);
        Machine().UnlockMiddleLine();
        Machine().UnlockUpperLine();
        Machine().UnlockLowerLine();
        Open();
        int waits = 0;
        const Subscription excitement = Machine().OnLastReelDelayedForExcitement.Subscribe([&waits] { ++waits; });
        SpinToResult();
        EXPECT_EQ(waits, test.Waits);
    }
}

TEST_F(MuckoSpinCycleTest, AFullGridIsCountedOnceAsItsPrizesStartToFallBeforeItIsCollected) {
    OpenOnAFullGridOfRolls();
    const auto count = FullGridsOfRolls;
    const int before = count();
    SpinToResult();
    ASSERT_EQ(Machine().Phase(), MuckoSpinPhase::PresentingWin);
    // The reward phase waits a moment before its first prize.
    Run(0.25f);
    EXPECT_EQ(count(), before);
    Run(0.1f);
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(Machine().Phase(), MuckoSpinPhase::PresentingWin);
    EXPECT_TRUE(Machine().HasUnpaidWin());
    Machine().SkipRewardsSequence();
    EXPECT_FALSE(Machine().HasUnpaidWin());
    EXPECT_EQ(count(), before + 1);
}

TEST_F(MuckoSpinCycleTest, OnlyTheOpenCellsTurnAndEveryOneThatTurnsStops) {
    LaunchWith(std::nullopt, true);
    // An outer line open while the middle one is not: its end cells stay closed.
    Machine().UnlockUpperLine();
    Open();
    Machine().StartSpin();
    for (MuckoMachineSlot* slot : Machine().Slots())
        EXPECT_EQ(slot->IsSpinning(), Machine().CurrentData().IsCellOpen(slot->Cell()))
            << slot->Cell().Row << "," << slot->Cell().Column;
    EXPECT_FALSE(Machine().Slot({0, 0})->IsSpinning());
    EXPECT_TRUE(Machine().Slot({0, 1})->IsSpinning());
    ASSERT_TRUE(RunUntil([] {
        Machine().StopSpin();
        return !Machine().IsMachineSpinning();
    }));
    for (MuckoMachineSlot* slot : Machine().Slots())
        EXPECT_FALSE(slot->IsSpinning()) << slot->Cell().Row << "," << slot->Cell().Column;
}

// Runs of three or more equal symbols along each open line of what the cells show, found apart from the resolver.
struct ShownRun {
    const MuckoPayoutLine* Line;
    const MuckoSlotSymbol* Symbol;
    std::vector<SlotPosition> Cells;
};

std::vector<ShownRun> RunsOnTheReels(const MuckoMachineManager& machine) {
    const MuckoMachineData& data = machine.CurrentData();
    std::vector<ShownRun> runs;
    for (const MuckoPayoutLine& line : machine.Database().PayoutLines) {
        std::vector<SlotPosition> cells;
        bool open = true;
        for (const SlotPosition& cell : line.Positions)
            if (data.IsColumnActive(cell.Column)) {
                open = open && data.IsCellOpen(cell);
                cells.push_back(cell);
            }
        if (!open)
            continue;
        const auto shown = [&machine](SlotPosition cell) { return machine.Slot(cell)->CurrentSymbol(); };
        for (std::size_t start = 0, end = 0; start < cells.size(); start = end) {
            for (end = start + 1; end < cells.size() && shown(cells[end]) == shown(cells[start]);)
                ++end;
            if (end - start >= 3)
                runs.push_back({&line, shown(cells[start]), {cells.begin() + start, cells.begin() + end}});
        }
    }
    return runs;
}

struct Holdings {
    std::map<std::string, Money> Amounts;

    static Holdings Now() {
        Holdings now;
        for (CoinType coin : {CoinType::Gold, CoinType::Poop, CoinType::RAM, CoinType::Cosmetic})
            now.Amounts[std::string(EnumName(coin))] = CurrencyManager::Instance().GetCurrencyAmount(coin);
        for (MuckoBoosterType booster : {MuckoBoosterType::JackpotFrenzy, MuckoBoosterType::FastForward,
                                         MuckoBoosterType::Multiplier, MuckoBoosterType::SpinAll})
            now.Amounts[std::string(EnumName(booster))] = PoopShopManager::Instance().GetFreeBoosterCount(booster);
        return now;
    }
    void Add(const MuckoPayoutTrait& trait) {
        if (const auto* currency = std::get_if<CurrencyPayoutTrait>(&trait.Kind))
            Amounts[std::string(EnumName(currency->CurrencyType))] += currency->Amount;
        else if (const auto* ticket = std::get_if<CosmeticTicketPayoutTrait>(&trait.Kind))
            Amounts["Cosmetic"] += ticket->TicketAmount;
        else if (const auto* booster = std::get_if<BoosterPayoutTrait>(&trait.Kind))
            Amounts[std::string(EnumName(booster->BoosterType))] += booster->BoosterAmount;
    }
    Holdings Since(const Holdings& before) const {
        Holdings change;
        for (const auto& [name, amount] : Amounts)
            if (amount != before.Amounts.at(name))
                change.Amounts[name] = amount - before.Amounts.at(name);
        return change;
    }
};

// What the reels show is what pays: every paid line is a run on the cells, every run on the cells lies in a paid
// line of its symbol, and the wallet grows by exactly the paid lines' prizes at the staked bet.
TEST_F(MuckoSpinCycleTest, TheReelsShowEveryWinThatIsPaidAndNothingIsPaidThatTheyDoNotShow) {
    LaunchWith(std::nullopt, true);
    constexpr int kSpins = 1000;
    int wins = 0;
    const std::array<void (MuckoMachineManager::*)(), 4> opening{nullptr, &MuckoMachineManager::UnlockMiddleLine,
                                                                 &MuckoMachineManager::UnlockUpperLine,
                                                                 &MuckoMachineManager::UnlockLowerLine};
    for (const auto unlock : opening) {
        if (unlock)
            (Machine().*unlock)();
        Open();
        for (MuckoMachineBetType bet : kMuckoBets) {
            Machine().SetSelectedBetType(bet);
            for (int spin = 0; spin < kSpins; ++spin) {
                SpinToResult();
                if (HasFatalFailure())
                    return;
                const MuckoSpinResult& result = *Machine().LastSpinResult();
                ASSERT_EQ(result.TopPayouts.size(), result.AllLineResults.size());
                for (MuckoMachineSlot* slot : Machine().Slots())
                    if (Machine().CurrentData().IsCellOpen(slot->Cell())) {
                        ASSERT_NE(slot->CurrentSymbol(), nullptr);
                        ASSERT_EQ(slot->ShownArt(), slot->CurrentSymbol()->Texture);
                    }
                const std::vector<ShownRun> runs = RunsOnTheReels(Machine());
                Holdings expected;
                for (const MuckoLineResult& paid : result.TopPayouts) {
                    const bool shown = std::any_of(runs.begin(), runs.end(), [&paid](const ShownRun& run) {
                        return run.Line == paid.PayoutLine && run.Symbol == paid.WinningSymbol &&
                               run.Cells == paid.WinningPositions;
                    });
                    ASSERT_TRUE(shown) << paid.PayoutLine->LineName << " x" << paid.MatchCount;
                    ASSERT_NE(paid.Payout, nullptr);
                    for (const MuckoPayoutTrait& trait : paid.Payout->GetPayouts(bet))
                        expected.Add(trait);
                }
                for (const ShownRun& run : runs) {
                    const bool paid = std::any_of(
                        result.TopPayouts.begin(), result.TopPayouts.end(), [&run](const MuckoLineResult& line) {
                            return line.WinningSymbol == run.Symbol &&
                                   std::all_of(run.Cells.begin(), run.Cells.end(), [&line](SlotPosition cell) {
                                       return std::find(line.WinningPositions.begin(), line.WinningPositions.end(),
                                                        cell) != line.WinningPositions.end();
                                   });
                        });
                    ASSERT_TRUE(paid) << "unpaid " << run.Symbol->Name << " x" << run.Cells.size() << " on "
                                      << run.Line->LineName;
                }
                const Holdings before = Holdings::Now();
                Machine().SkipRewardsSequence();
                ASSERT_EQ(Holdings::Now().Since(before).Amounts, expected.Amounts);
                ASSERT_EQ(Machine().Phase(), MuckoSpinPhase::Idle);
                wins += result.HasWin();
            }
        }
    }
    EXPECT_GT(wins, 2000);
}

} // namespace
} // namespace velmora
