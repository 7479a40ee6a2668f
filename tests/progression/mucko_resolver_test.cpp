/*
 * Checks how a spin is decided: an outcome is drawn by weight, its winning lines are stamped with
 * symbols, the other cells get filler, and the payouts are derived from the result. Most tests use
 * a small database built from text, so weights and lines are known exactly; two load the game's
 * own assets. An independent scan of the grid confirms that it shows the reported wins and no
 * others. Symbols, lines and payouts are passed around as pointers into the database, so the
 * database has to outlive every list and result taken from it. Seeds are fixed to keep the runs
 * repeatable.
 */
#include "progression/mucko/mucko_rng_resolver.hpp"

#include "engine/data/data_node.hpp"
#include "support/test_game.hpp"

#include <fmt/format.h>

#include <map>

namespace velmora {
namespace {

using enum MuckoMachineBetType;

// The upper and lower arguments mean open, while the data stores locked, hence the negations;
// extended is passed on as it is. LineState(true, true, false) is an extended middle with an open
// upper and a closed lower line.
MuckoMachineData LineState(bool extended, bool upper, bool lower) {
    MuckoMachineData data;
    data.IsMiddleLineExtended = extended;
    data.IsUpperLineLocked = !upper;
    data.IsLowerLineLocked = !lower;
    return data;
}

// Middle only; middle extended; and the upper, then the lower line opened by skills.
const std::vector<MuckoMachineData> kLineStates{LineState(false, false, false), LineState(true, false, false),
                                                LineState(true, true, false), LineState(true, true, true)};

// A small machine: three rows, the middle line and its shapes, and symbols that pay from three cells.
MuckoRngDatabase SmallMachine(const std::string& outcomes, int symbolCount = 4) {
    // Symbol weights rise with the index, from 100 for S0 to 400 for S3. Each symbol has a single
    // tier from three cells up, so every run that counts as a win has a payout, and the amounts 1
    // to 4 tell the bets apart. Doubled braces are literal ones for fmt, and the comma is left out
    // before the first entry.
    std::string symbols;
    for (int index = 0; index < symbolCount; ++index)
        symbols += fmt::format(R"({}{{"Name": "S{}", "Weight": {}, "PayoutTiers": [{{"MinMatchCount": 3,
            "Payouts": [{{"Type": "Currency", "Amount": 1}}], "BetOption2_Payouts": [{{"Type": "Currency", "Amount": 2}}],
            "BetOption3_Payouts": [{{"Type": "Currency", "Amount": 3}}], "BetOption4_Payouts": [{{"Type": "Currency", "Amount": 4}}]}}]}})",
                               index ? "," : "", index, 100 * (index + 1));
    // Positions are (row, column) pairs counted from zero. The outcomes text goes inside the list
    // brackets, so an empty string gives a database without outcomes.
    const std::string lines = R"({"PayoutLines": [
        {"LineName": "Middle", "Positions": "(1, 0) (1, 1) (1, 2) (1, 3) (1, 4) "},
        {"LineName": "Upper", "Positions": "(0, 0) (0, 1) (0, 2) (0, 3) (0, 4) "},
        {"LineName": "Lower", "Positions": "(2, 0) (2, 1) (2, 2) (2, 3) (2, 4) "}], "PossibleOutcomes": [)" +
                              outcomes + "]}";
    return MuckoRngDatabase::Load(DataNode::Parse(R"({"Symbols": [)" + symbols + "]}", "s", DataDialect::Content),
                                  DataNode::Parse(lines, "o", DataDialect::Content));
}

// A scan written apart from the resolver: every run of three or more equal symbols along an open line.
struct Run {
    // Both pointers refer into the database that was scanned, and comparing them is comparing
    // identity, not names.
    const MuckoPayoutLine* Line;
    const MuckoSlotSymbol* Symbol;
    std::vector<SlotPosition> Cells;
};

std::vector<Run> VisibleRuns(const MuckoSymbolGrid& grid, const MuckoRngDatabase& database,
                             const MuckoMachineData& data) {
    std::vector<Run> runs;
    for (const MuckoPayoutLine& line : database.PayoutLines) {
        // A line is dropped when one of its cells in an open column lies in a closed row. Cells in
        // closed columns are skipped instead: without the extension the Middle line shrinks to
        // columns 1 to 3, so its longest run is three.
        bool open = true;
        std::vector<SlotPosition> cells;
        for (const SlotPosition& cell : line.Positions) {
            // Row 1 is open in every state; rows 0 and 2 follow the upper and the lower lock.
            const bool rowOpen = cell.Row == 1 || (cell.Row == 0 ? !data.IsUpperLineLocked : !data.IsLowerLineLocked);
            const bool columnOpen = data.IsMiddleLineExtended || (cell.Column >= 1 && cell.Column <= 3);
            if (columnOpen) {
                open = open && rowOpen;
                cells.push_back(cell);
            }
        }
        if (!open)
            continue;
        // Each pass takes the longest run from start and continues behind it, so runs do not
        // overlap. For a a a b b the first pass ends at 3 and records three cells; the second goes
        // from 3 to 5, which is too short.
        for (std::size_t start = 0, end = 0; start < cells.size(); start = end) {
            for (end = start + 1; end < cells.size() && grid[cells[end]] == grid[cells[start]];)
                ++end;
            // Empty cells compare equal as well, so a run of null symbols has to be excluded here.
            if (end - start >= 3 && grid[cells[start]])
                runs.push_back({&line, grid[cells[start]], {cells.begin() + start, cells.begin() + end}});
        }
    }
    return runs;
}

// The grid shows exactly the reported wins: each reported line lies on its line and does not run on, and every
// visible run lies inside a reported win of its symbol.
void ExpectGridShowsOnlyTheResult(const MuckoResolvedSpin& spin, const MuckoRngDatabase& database,
                                  const MuckoMachineData& data) {
    const std::vector<Run> runs = VisibleRuns(spin.SymbolMatrix, database, data);
    for (const MuckoLineResult& win : spin.SpinResult.AllLineResults) {
        // A failed ASSERT leaves only this function, so a caller that loops has to ask
        // HasFatalFailure to stop early.
        ASSERT_EQ(std::ssize(win.WinningPositions), win.MatchCount);
        for (const SlotPosition& cell : win.WinningPositions)
            ASSERT_EQ(spin.SymbolMatrix[cell], win.WinningSymbol) << win.PayoutLine->LineName;
        // The cells must match exactly. A reported win of three inside a visible run of four finds
        // no equal run and fails, because a player would see four.
        const bool shownWhole = std::any_of(runs.begin(), runs.end(), [&win](const Run& run) {
            return run.Line == win.PayoutLine && run.Cells == win.WinningPositions;
        });
        ASSERT_TRUE(shownWhole) << win.PayoutLine->LineName << " x" << win.MatchCount << " in "
                                << spin.SelectedOutcome.OutcomeName;
        ASSERT_NE(win.Payout, nullptr);
    }
    // The opposite direction is looser: a run only has to lie inside one win of the same symbol,
    // whichever line that win is on. Lines that share cells can thus repeat part of a longer win
    // without counting as unpaid.
    for (const Run& run : runs) {
        const bool paid =
            std::any_of(spin.SpinResult.AllLineResults.begin(), spin.SpinResult.AllLineResults.end(),
                        [&run](const MuckoLineResult& win) {
                            return win.WinningSymbol == run.Symbol &&
                                   std::all_of(run.Cells.begin(), run.Cells.end(), [&win](const SlotPosition& cell) {
                                       return std::find(win.WinningPositions.begin(), win.WinningPositions.end(),
                                                        cell) != win.WinningPositions.end();
                                   });
                        });
        ASSERT_TRUE(paid) << "unpaid " << run.Symbol->Name << " x" << run.Cells.size() << " on " << run.Line->LineName
                          << " in " << spin.SelectedOutcome.OutcomeName;
    }
}

// The game is not launched here, since the tests call the resolver and evaluator directly.
class MuckoResolverTest : public GameTest {};

TEST_F(MuckoResolverTest, TheShippedMachineShowsEveryWinItPaysAndNoOther) {
    const MuckoRngDatabase database = MuckoRngDatabase::LoadFromAssets();
    // Symbols without prerequisites form the smallest pool. The loop goes by reference because the
    // addresses kept must be those in the database.
    MuckoSymbols starting;
    for (const MuckoSlotSymbol& symbol : database.Symbols)
        if (symbol.PreRequisites.empty())
            starting.push_back(&symbol);
    int wins = 0;
    for (const MuckoSymbols& symbols : {starting, database.AllSymbols()})
        for (const MuckoMachineData& data : kLineStates) {
            // The win count so far shifts the seed, so combinations do not all start from the same
            // one, yet a rerun gives the same spins.
            MuckoRngResolver resolver(database, 7 + wins);
            for (int spin = 0; spin < 3000; ++spin) {
                const MuckoResolvedSpin resolved = resolver.Resolve(symbols, data);
                ExpectGridShowsOnlyTheResult(resolved, database, data);
                // The checks assert inside a helper, so without this the loop would go on after a
                // failure and report it thousands of times.
                if (HasFatalFailure())
                    return;
                wins += resolved.SpinResult.HasWin();
            }
        }
    // Two symbol pools, four line states and 3000 spins make 24000 spins. If nearly all were
    // losses, the checks above would pass with little to check.
    EXPECT_GT(wins, 1000);
}

TEST_F(MuckoResolverTest, ALossWeighsLessWhileFewLinesAreOpenAndMoreWhenAllAre) {
    // A plain draw would lose 10 times in 11. The line state scales only the loss weight, so with
    // two lines open a factor of 0.25 turns 10 into 2.5.
    const MuckoRngDatabase database = SmallMachine(R"({"OutcomeName": "Loss", "Weight": 10},
        {"OutcomeName": "Win", "Weight": 1, "WinningLines": [{"PayoutLine": "Middle", "MatchCount": 3}]})");
    // Effective loss weights 1, 1, 2.5, 12 and, with only the lower line open, 10 against the win's 1.
    const std::vector<std::pair<MuckoMachineData, double>> cases{{kLineStates[0], 1.0},
                                                                 {kLineStates[1], 1.0},
                                                                 {kLineStates[2], 2.5},
                                                                 {kLineStates[3], 12.0},
                                                                 {LineState(true, false, true), 10.0}};
    for (const auto& [data, lossWeight] : cases) {
        MuckoRngResolver resolver(database, 11);
        constexpr int kDraws = 20000;
        int losses = 0;
        for (int draw = 0; draw < kDraws; ++draw)
            losses += resolver.PickOutcome(data).IsLoss();
        // The expected share is the loss weight over the sum: 2.5 / 3.5 is about 0.714. With 20000
        // draws the standard deviation is at most about 0.0035, so 0.012 leaves room for chance
        // but still separates weights 12 and 10, at about 0.923 and 0.909.
        EXPECT_NEAR(losses / double(kDraws), lossWeight / (lossWeight + 1.0), 0.012) << lossWeight;
    }
    // The factor carries float precision: 1.2f widened to double is about 1.20000005, too far from
    // 1.2 for this comparison.
    EXPECT_DOUBLE_EQ(MuckoRngResolver::LossWeightFactor(kLineStates[3]), double(1.2f));
}

TEST_F(MuckoResolverTest, AWinTheOpenLinesCannotShowFallsBackToALoss) {
    // In the first line state neither outcome fits: the middle has three open cells for a win of
    // five, and the upper line is closed. The list has no loss of its own, so the resolver has to
    // supply one. With the middle extended, the upper line stays closed and the five-cell win is
    // the only choice.
    const MuckoRngDatabase database = SmallMachine(R"(
        {"OutcomeName": "Middle x5", "Weight": 1, "WinningLines": [{"PayoutLine": "Middle", "MatchCount": 5}]},
        {"OutcomeName": "Upper x3", "Weight": 1, "WinningLines": [{"PayoutLine": "Upper", "MatchCount": 3}]})");
    MuckoRngResolver resolver(database, 3);
    for (int draw = 0; draw < 50; ++draw) {
        const MuckoResolvedSpin spin = resolver.Resolve(database.AllSymbols(), kLineStates[0]);
        EXPECT_EQ(spin.SelectedOutcome.OutcomeName, "Fallback Loss");
        EXPECT_FALSE(spin.SpinResult.HasWin());
    }
    // Extended, the five-cell win can be shown.
    EXPECT_EQ(resolver.Resolve(database.AllSymbols(), kLineStates[1]).SelectedOutcome.OutcomeName, "Middle x5");
}

TEST_F(MuckoResolverTest, LinesOfOneWinShowDifferentSymbolsWhileThereAreEnough) {
    // The two lines share no cell, so nothing in the grid itself forces their symbols to be equal
    // or different.
    const MuckoRngDatabase database = SmallMachine(R"({"OutcomeName": "Two", "Weight": 1, "WinningLines": [
        {"PayoutLine": "Upper", "MatchCount": 3}, {"PayoutLine": "Lower", "MatchCount": 3}]})");
    MuckoRngResolver resolver(database, 5);
    // Independent draws by weights 100 to 400 would give both lines the same symbol about 30
    // percent of the time (0.01 + 0.04 + 0.09 + 0.16), so 200 draws expose a missing exclusion.
    for (int draw = 0; draw < 200; ++draw) {
        const MuckoSpinResult result = resolver.Resolve(database.AllSymbols(), kLineStates[3]).SpinResult;
        ASSERT_EQ(result.AllLineResults.size(), 2u);
        EXPECT_NE(result.AllLineResults[0].WinningSymbol, result.AllLineResults[1].WinningSymbol);
    }
    // With a single symbol available the rule gives way: both lines show it, and the win is kept.
    const MuckoSymbols one{&database.Symbols[2]};
    const MuckoSpinResult result = resolver.Resolve(one, kLineStates[3]).SpinResult;
    EXPECT_EQ(result.AllLineResults[0].WinningSymbol, one[0]);
    EXPECT_EQ(result.AllLineResults[1].WinningSymbol, one[0]);
}

TEST_F(MuckoResolverTest, AForcedSymbolLandsEvenWhenUnavailableAndTheOtherLinesAvoidIt) {
    const MuckoRngDatabase database = SmallMachine(R"({"OutcomeName": "Forced", "Weight": 1, "WinningLines": [
        {"PayoutLine": "Upper", "MatchCount": 3, "ForcedSymbol": "S3"}, {"PayoutLine": "Lower", "MatchCount": 3}]})",
                                                   6);
    MuckoSymbols available = database.AllSymbols();
    // Removes S3 from the list of available symbols only. The database still holds it, and that is
    // where the forced name has to be found.
    available.erase(available.begin() + 3);
    MuckoRngResolver resolver(database, 9);
    for (int draw = 0; draw < 200; ++draw) {
        const MuckoResolvedSpin spin = resolver.Resolve(available, kLineStates[3]);
        // Line results keep the order of the outcome's winning lines, so index 0 is the forced
        // upper line and index 1 the lower.
        EXPECT_EQ(spin.SpinResult.AllLineResults[0].WinningSymbol, &database.Symbols[3]);
        EXPECT_NE(spin.SpinResult.AllLineResults[1].WinningSymbol, &database.Symbols[3]);
        ExpectGridShowsOnlyTheResult(spin, database, kLineStates[3]);
    }
}

TEST_F(MuckoResolverTest, TheTopThreePayoutsAreTheLongestAndKeepTheirOrderOnTies) {
    // No outcomes are needed because the test forces its own. Five symbols are enough for four
    // lines to get one each, which lets a symbol identify its line further down.
    const MuckoRngDatabase database = SmallMachine("", 5);
    const MuckoMachineData data = kLineStates[3];
    MuckoSpinOutcome outcome{"Four", 1.f, {}};
    const MuckoPayoutLine* line = database.FindLine("Middle");
    // All four wins lie on the same line, and the two threes at indexes 0 and 2 make the tie. The
    // null stands for no forced symbol.
    for (int count : {3, 5, 3, 4})
        outcome.WinningLines.push_back({line, count, nullptr});
    MuckoRngResolver resolver(database, 1);
    const MuckoSpinResult result = resolver.ResolveWithForcedOutcome(outcome, database.AllSymbols(), data).SpinResult;
    ASSERT_EQ(result.AllLineResults.size(), 4u);
    ASSERT_EQ(result.TopPayouts.size(), 3u);
    std::vector<int> counts;
    for (const MuckoLineResult& top : result.TopPayouts)
        counts.push_back(top.MatchCount);
    // By length the wins are 5, 4, 3, 3, and the cut after three drops one of the threes.
    EXPECT_EQ(counts, (std::vector<int>{5, 4, 3}));
    // Between equal lengths the earlier one wins: the last place belongs to the win at index 0,
    // not the one at index 2.
    EXPECT_EQ(result.TopPayouts[2].WinningSymbol, result.AllLineResults[0].WinningSymbol);
    // Payouts run parallel to the top wins, the longest first.
    EXPECT_EQ(result.TotalPayout[0], result.TopPayouts[0].Payout);
    // Only the top three count: 5 + 4 + 3 = 12, not the 15 of all four.
    EXPECT_EQ(result.TotalMatchCount(), 12);
    // Cells shared by several wins are listed once, so overlapping wins on a five-cell line give
    // five positions.
    EXPECT_EQ(MuckoPayoutEvaluator::GetWinningSlotPositions(result).size(), 5u);
}

TEST_F(MuckoResolverTest, FillerNeverEchoesAStampedNeighbourOrMakesThreeInARowWhileAnotherSymbolIsAllowed) {
    // The only outcome, so each draw stamps the upper line and all other cells are filler.
    const MuckoRngDatabase database = SmallMachine(R"({"OutcomeName": "Upper x3", "Weight": 1,
        "WinningLines": [{"PayoutLine": "Upper", "MatchCount": 3}]})");
    MuckoRngResolver resolver(database, 13);
    for (int draw = 0; draw < 500; ++draw) {
        const MuckoResolvedSpin spin = resolver.Resolve(database.AllSymbols(), kLineStates[3]);
        const MuckoSlotSymbol* stamped = spin.SpinResult.AllLineResults.at(0).WinningSymbol;
        // Around the stamp at (0, 0)-(0, 2), every cell of the first four columns but the stamp itself.
        for (const SlotPosition cell : {SlotPosition{0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}})
            EXPECT_NE(spin.SymbolMatrix[cell], stamped);
        // Closed and open cells alike are filled.
        for (const SlotPosition& cell : kSlotPositions)
            ASSERT_NE(spin.SymbolMatrix[cell], nullptr);
        // Three equal in a row only where the stamp is: (0, 0) to (0, 2).
        for (int row = 0; row < kMuckoRows; ++row)
            for (int column = 2; column < kMuckoColumns; ++column) {
                // The window ends at the current column, which is why the loop starts at 2.
                const SlotPosition first{row, column - 2}, second{row, column - 1}, third{row, column};
                const bool triple = spin.SymbolMatrix[first] == spin.SymbolMatrix[second] &&
                                    spin.SymbolMatrix[second] == spin.SymbolMatrix[third];
                // Tested in both directions: the stamp must appear as a triple, and no other
                // window may. The window from column 1 to 3 matters most, since a match there
                // would turn the win of three into four.
                EXPECT_EQ(triple, row == 0 && column == 2) << row << "," << column;
            }
    }
    // An empty list leaves a loss's cells empty.
    const MuckoSpinOutcome loss{"Loss", 1.f, {}};
    const MuckoResolvedSpin empty = resolver.ResolveWithForcedOutcome(loss, {}, kLineStates[0]);
    const SlotPosition middle{1, 2};
    EXPECT_EQ(empty.SymbolMatrix[middle], nullptr);
}

TEST_F(MuckoResolverTest, TheScanFindsEveryRunAlongAnOpenLine) {
    const MuckoRngDatabase database = SmallMachine("");
    const MuckoSlotSymbol* a = &database.Symbols[0];
    const MuckoSlotSymbol* b = &database.Symbols[1];
    // Filled by hand, as the evaluator judges a grid without knowing how it came about. The lower
    // row is not set.
    MuckoSymbolGrid grid;
    for (int column = 0; column < kMuckoColumns; ++column) {
        grid[{1, column}] = column < 3 ? a : b;
        // Five equal symbols that would be the longest win if the closed upper line were scanned
        // by mistake.
        grid[{0, column}] = a;
    }
    // The extension opens all five middle columns, so the run of a is found from column 0, while
    // the two b's stay below the smallest win.
    const MuckoMachineData data = kLineStates[1];
    const MuckoSpinResult result = MuckoPayoutEvaluator::EvaluateSpin(grid, data, database.PayoutLines);
    // The upper row is closed; the middle row shows three a's and then two b's.
    ASSERT_EQ(result.AllLineResults.size(), 1u);
    EXPECT_EQ(result.AllLineResults[0].MatchCount, 3);
    EXPECT_EQ(result.AllLineResults[0].WinningSymbol, a);
}

// Poop staked against what comes back, per bet and line state, over a long seeded run.
TEST_F(MuckoResolverTest, ReturnToPlayerPerBet) {
    const MuckoRngDatabase database = MuckoRngDatabase::LoadFromAssets();
    const DataNode machine = Assets::Current().ReadJson("data/mucko/machine.json");
    // In the same order as kLineStates, because one index selects both the line state and its
    // prices.
    const std::vector<std::string> priceTables{"BaseBetOptions", "FirstExtendedBetOptions", "SecondExtendedBetOptions",
                                               "FullyExtendedBetOptions"};
    MuckoSymbols starting;
    for (const MuckoSlotSymbol& symbol : database.Symbols)
        if (symbol.PreRequisites.empty())
            starting.push_back(&symbol);
    constexpr int kSpins = 10000;
    for (std::size_t state = 0; state < kLineStates.size(); ++state) {
        const auto prices = machine.Get<std::vector<int>>(priceTables[state]);
        for (const auto& [label, symbols] : {std::pair{"starting", starting}, {"all", database.AllSymbols()}}) {
            // Both symbol pools start from the same seed within a line state, so their figures
            // differ through the symbols and not the starting point.
            MuckoRngResolver resolver(database, 2026 + state);
            // One map per bet, keyed by reward name. The bet plays no part in resolving a spin, so
            // all four are valued on the same spins and differ only by what the tiers pay.
            std::array<std::map<std::string, double>, 4> returned;
            int wins = 0;
            for (int spin = 0; spin < kSpins; ++spin) {
                const MuckoSpinResult result = resolver.Resolve(symbols, kLineStates[state]).SpinResult;
                wins += result.HasWin();
                // These are the tiers of the top wins only, so a fourth line in a spin adds
                // nothing to the return.
                for (const MuckoPayoutTier* tier : result.TotalPayout)
                    for (std::size_t bet = 0; bet < kMuckoBets.size(); ++bet)
                        for (const MuckoPayoutTrait& payout : tier->GetPayouts(kMuckoBets[bet])) {
                            // Each payout holds one kind, and get_if yields null for the others,
                            // so the chain counts it once. A kind not named here is left out of
                            // the totals.
                            if (const auto* currency = std::get_if<CurrencyPayoutTrait>(&payout.Kind))
                                returned[bet][std::string(EnumName(currency->CurrencyType))] += currency->Amount;
                            else if (const auto* ticket = std::get_if<CosmeticTicketPayoutTrait>(&payout.Kind))
                                returned[bet]["Cosmetic"] += ticket->TicketAmount;
                            else if (const auto* booster = std::get_if<BoosterPayoutTrait>(&payout.Kind))
                                returned[bet]["Boosters"] += booster->BoosterAmount;
                            else if (const auto* item = std::get_if<MachinePayoutTrait>(&payout.Kind))
                                returned[bet]["Machines"] += item->Amount;
                        }
            }
            for (std::size_t bet = 0; bet < kMuckoBets.size(); ++bet) {
                // The cost of all spins at this bet: a price of 20 over 10000 spins stakes 200000.
                // Widened to double before multiplying, so the product cannot overflow an int.
                const double staked = double(prices.at(bet)) * kSpins;
                // Not const, because indexing adds a zero for a reward that never came up, and the
                // report then prints 0 for it.
                auto& got = returned[bet];
                // Poop is shown as a percentage of the stake and Gold per Poop staked; the rest
                // are per thousand spins, so 50 RAM over 10000 spins prints as 5.00.
                std::printf("mucko rtp lines=%zu symbols=%s bet=%zu price=%d wins=%.1f%% poop=%.1f%% "
                            "gold/poop=%.1f ram/1k=%.2f cosmetic/1k=%.2f boosters/1k=%.2f machines/1k=%.2f\n",
                            state, label, bet + 1, prices.at(bet), 100.0 * wins / kSpins, 100.0 * got["Poop"] / staked,
                            got["Gold"] / staked, 1000.0 * got["RAM"] / kSpins, 1000.0 * got["Cosmetic"] / kSpins,
                            1000.0 * got["Boosters"] / kSpins, 1000.0 * got["Machines"] / kSpins);
                // The machine is where Poop is spent: it must not hand back more than it takes.
                EXPECT_LT(got["Poop"], staked) << state << " " << bet;
            }
        }
    }
}

} // namespace
} // namespace velmora
