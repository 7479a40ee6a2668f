/*
 * Picks a weighted outcome among those the open lines can show, stamps its winning runs onto a
 * grid, then fills the other cells with symbols chosen to avoid further runs. Resolve hands
 * PickOutcome's choice to ResolveWithForcedOutcome, which records each win as it stamps it instead
 * of reading the grid back. The evaluator goes the other way and finds the runs in a finished
 * grid; both end in SortTopPayouts. Draws share one generator, so the order of calls affects what
 * a seed produces.
 */
#include "progression/mucko/mucko_rng_resolver.hpp"

#include <algorithm>

namespace velmora {
namespace {

constexpr std::array<SlotPosition, 8> kNeighborOffsets{
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};
constexpr int kSafeDrawTries = 20;

bool Contains(const MuckoSymbols& symbols, const MuckoSlotSymbol* symbol) {
    return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

// Sorts a copy, so AllLineResults keeps its own order. The stable sort leaves wins of equal length
// in that order too, which decides the ones that stay when the list is cut to kMaxTopPayouts.
// TotalPayout comes last, with one entry for each line left after the cut.
void SortTopPayouts(MuckoSpinResult& result) {
    result.TopPayouts = result.AllLineResults;
    std::stable_sort(result.TopPayouts.begin(), result.TopPayouts.end(),
                     [](const MuckoLineResult& a, const MuckoLineResult& b) { return a.MatchCount > b.MatchCount; });
    if (result.TopPayouts.size() > kMaxTopPayouts)
        result.TopPayouts.resize(kMaxTopPayouts);
    result.TotalPayout.clear();
    for (const MuckoLineResult& line : result.TopPayouts)
        result.TotalPayout.push_back(line.Payout);
}

// Equal symbols next to the index along the line, walking one way until a different or empty cell.
int RunLength(const MuckoSymbolGrid& grid, const std::vector<SlotPosition>& cells, std::ptrdiff_t from, int step,
              const MuckoSlotSymbol* symbol) {
    int length = 0;
    // The starting cell is not counted: from the gap in A A _ with step -1 this gives 2 for A. The
    // index is signed so that stepping back past the first cell ends the loop.
    for (std::ptrdiff_t index = from + step; index >= 0 && index < std::ssize(cells); index += step) {
        if (grid[cells[index]] != symbol)
            break;
        ++length;
    }
    return length;
}

} // namespace

int MuckoSpinResult::TotalMatchCount() const {
    int total = 0;
    for (const MuckoLineResult& line : TopPayouts)
        total += line.MatchCount;
    return total;
}

bool MuckoRngResolver::IsOutcomeAccessible(const MuckoSpinOutcome& outcome, const MuckoMachineData& data) {
    return std::all_of(
        outcome.WinningLines.begin(), outcome.WinningLines.end(), [&data](const MuckoOutcomeLineEntry& entry) {
            // An entry without a line asks for nothing and passes, so an outcome with no entries
            // is accessible in every line state.
            return !entry.PayoutLine || (entry.PayoutLine->IsFullyAccessible(data) &&
                                         std::ssize(entry.PayoutLine->GetActivePositions(data)) >= entry.MatchCount);
        });
}

// A closed middle line settles the factor before the other two are looked at. With all three open,
// a loss of weight 50 counts as about 60 in the draw; with only the middle one, as about 5.
double MuckoRngResolver::LossWeightFactor(const MuckoMachineData& data) {
    if (!data.IsMiddleLineExtended)
        return NonExtendedLossWeightMultiplier;
    if (data.IsLowerLineLocked)
        return data.IsUpperLineLocked ? OnlyMiddleExtendedLossWeightMultiplier : DoubleLineExtendedLossWeightMultiplier;
    return data.IsUpperLineLocked ? 1.0 : FullyExtendedLossWeightMultiplier;
}

double MuckoRngResolver::NextUnit() {
    return static_cast<double>(_rng.Next() >> 11) * 0x1.0p-53;
}

MuckoSpinOutcome MuckoRngResolver::PickOutcome(const MuckoMachineData& data) {
    std::vector<const MuckoSpinOutcome*> candidates;
    for (const MuckoSpinOutcome& outcome : _database.PossibleOutcomes)
        if (IsOutcomeAccessible(outcome, data))
            candidates.push_back(&outcome);
    // A loss without lines stands in, so the spin still resolves when no listed outcome can be
    // shown.
    if (candidates.empty())
        return {"Fallback Loss", 1.f, {}};
    const double lossFactor = LossWeightFactor(data);
    const auto weightOf = [lossFactor](const MuckoSpinOutcome* outcome) {
        const double weight = outcome->Weight;
        return outcome->IsLoss() ? weight * lossFactor : weight;
    };
    double sum = 0.0;
    for (const MuckoSpinOutcome* outcome : candidates)
        sum += weightOf(outcome);
    if (sum <= 0.0)
        return *candidates.front();
    // With weights 1 and 3, a unit value of 0.5 gives a draw of 2, which is not below 1 but is
    // below 4, so the second outcome is chosen. The strict comparison keeps a leading outcome of
    // weight zero from winning on a draw of 0.
    const double draw = sum * NextUnit();
    double running = 0.0;
    for (const MuckoSpinOutcome* outcome : candidates) {
        running += weightOf(outcome);
        if (draw < running)
            return *outcome;
    }
    return *candidates.back();
}

const MuckoSlotSymbol* MuckoRngResolver::PickWeightedSymbol(const MuckoSymbols& symbols, const MuckoSymbols& excluded) {
    MuckoSymbols pool;
    for (const MuckoSlotSymbol* symbol : symbols)
        if (!Contains(excluded, symbol))
            pool.push_back(symbol);
    // When the exclusions cover the whole list they are dropped, so a repeated symbol comes back
    // rather than null.
    if (pool.empty())
        pool = symbols;
    if (pool.empty())
        return nullptr;
    std::int64_t total = 0;
    for (const MuckoSlotSymbol* symbol : pool)
        total += symbol->Weight;
    if (total <= 0)
        return pool.front();
    // With weights 5, 3 and 2, a draw of 7 passes the first running total, 5, and stops at the
    // second, 8. The check above keeps the divisor from being zero.
    const auto draw = static_cast<std::int64_t>(_rng.Next() % static_cast<std::uint64_t>(total));
    std::int64_t running = 0;
    for (const MuckoSlotSymbol* symbol : pool) {
        running += symbol->Weight;
        if (draw < running)
            return symbol;
    }
    return pool.back();
}

MuckoResolvedSpin MuckoRngResolver::Resolve(const MuckoSymbols& symbols, const MuckoMachineData& data) {
    return ResolveWithForcedOutcome(PickOutcome(data), symbols, data);
}

MuckoResolvedSpin MuckoRngResolver::ResolveWithForcedOutcome(MuckoSpinOutcome outcome, const MuckoSymbols& symbols,
                                                             const MuckoMachineData& data) {
    MuckoResolvedSpin spin;
    MuckoSpinResult& result = spin.SpinResult;
    MuckoSymbols used;
    for (const MuckoOutcomeLineEntry& entry : outcome.WinningLines) {
        // Entries whose line is closed or too short are passed over, so fewer wins may be painted
        // than the outcome lists, while SelectedOutcome still holds all of its entries.
        if (!entry.PayoutLine || !entry.PayoutLine->IsFullyAccessible(data))
            continue;
        std::vector<SlotPosition> cells = entry.PayoutLine->GetActivePositions(data);
        if (std::ssize(cells) < entry.MatchCount)
            continue;
        // A forced symbol is taken even if an earlier line used it, but it still joins the used
        // list, so lines drawn later avoid it while other symbols remain.
        const MuckoSlotSymbol* symbol = entry.ForcedSymbol ? entry.ForcedSymbol : PickWeightedSymbol(symbols, used);
        // With no symbol to draw there is nothing to show, and so nothing to pay.
        if (!symbol)
            continue;
        used.push_back(symbol);
        // The win covers the first MatchCount cells of the line: a count of 3 on five open cells
        // leaves the last two to other lines or the filler.
        cells.resize(static_cast<std::size_t>(entry.MatchCount));
        for (const SlotPosition& cell : cells)
            spin.SymbolMatrix[cell] = symbol;
        result.AllLineResults.push_back(
            {entry.PayoutLine, symbol, entry.MatchCount, std::move(cells), symbol->GetPayout(entry.MatchCount)});
    }
    FillRemainingSlots(spin.SymbolMatrix, symbols, data);
    SortTopPayouts(result);
    spin.SelectedOutcome = std::move(outcome);
    return spin;
}

void MuckoRngResolver::FillRemainingSlots(MuckoSymbolGrid& grid, const MuckoSymbols& symbols,
                                          const MuckoMachineData& data) {
    // Taken before the first filler goes in, because afterwards a filled cell can no longer be
    // told from a winning one.
    SlotGrid<bool> stamped;
    for (const SlotPosition& cell : kSlotPositions)
        stamped[cell] = grid[cell] != nullptr;
    std::vector<std::vector<SlotPosition>> lineCells;
    for (const MuckoPayoutLine& line : _database.PayoutLines)
        lineCells.push_back(line.GetActivePositions(data));
    for (const SlotPosition& cell : kSlotPositions)
        if (!grid[cell])
            grid[cell] = PickSafeRandomSymbol(grid, symbols, cell, stamped, lineCells);
}

const MuckoSlotSymbol* MuckoRngResolver::PickSafeRandomSymbol(const MuckoSymbolGrid& grid, const MuckoSymbols& symbols,
                                                              SlotPosition cell, const SlotGrid<bool>& stamped,
                                                              const std::vector<std::vector<SlotPosition>>& lineCells) {
    MuckoSymbols forbidden;
    // Only stamped neighbours bar their symbol, diagonals included. Fillers placed earlier are
    // judged by the run checks below, so two equal ones may touch.
    for (const SlotPosition& offset : kNeighborOffsets) {
        const SlotPosition neighbor{cell.Row + offset.Row, cell.Column + offset.Column};
        if (neighbor.IsOnGrid() && stamped[neighbor])
            forbidden.push_back(grid[neighbor]);
    }
    if (cell.Column >= 2) {
        const MuckoSlotSymbol* left = grid[{cell.Row, cell.Column - 1}];
        if (left && left == grid[{cell.Row, cell.Column - 2}])
            forbidden.push_back(left);
    }
    // Lines run through columns and blocks too, so a row rule alone would let a column of three pay nothing.
    for (const std::vector<SlotPosition>& cells : lineCells) {
        const auto found = std::find(cells.begin(), cells.end(), cell);
        if (found == cells.end())
            continue;
        // Three shapes would complete a run through this cell: A _ A, A A _ and _ A A. Cells not
        // filled yet are null and bar nothing; they are checked in turn when they are filled.
        const std::ptrdiff_t index = found - cells.begin();
        const MuckoSlotSymbol* before = index > 0 ? grid[cells[index - 1]] : nullptr;
        const MuckoSlotSymbol* after = index + 1 < std::ssize(cells) ? grid[cells[index + 1]] : nullptr;
        if (before && before == after)
            forbidden.push_back(before);
        if (before && RunLength(grid, cells, index, -1, before) >= 2)
            forbidden.push_back(before);
        if (after && RunLength(grid, cells, index, 1, after) >= 2)
            forbidden.push_back(after);
    }
    // Drawing again keeps the symbol weights in play, and the limit ends the loop when few or no
    // symbols are allowed. After that the first allowed symbol in list order is used, or the first
    // of the list if all are forbidden.
    for (int attempt = 0; attempt < kSafeDrawTries; ++attempt) {
        const MuckoSlotSymbol* symbol = PickWeightedSymbol(symbols);
        if (!symbol || !Contains(forbidden, symbol))
            return symbol;
    }
    for (const MuckoSlotSymbol* symbol : symbols)
        if (!Contains(forbidden, symbol))
            return symbol;
    return symbols.empty() ? nullptr : symbols.front();
}

namespace MuckoPayoutEvaluator {

std::set<SlotPosition> GetWinningSlotPositions(const MuckoSpinResult& result) {
    std::set<SlotPosition> cells;
    for (const MuckoLineResult& line : result.TopPayouts)
        cells.insert(line.WinningPositions.begin(), line.WinningPositions.end());
    return cells;
}

std::vector<MuckoLineResult> EvaluatePayoutLine(const MuckoSymbolGrid& grid, const MuckoMachineData& data,
                                                const MuckoPayoutLine& line) {
    std::vector<MuckoLineResult> runs;
    const std::vector<SlotPosition> cells = line.GetActivePositions(data);
    if (std::ssize(cells) < kMinMatchCount)
        return runs;
    // Each run is taken at full length and the search resumes at its end, so no cell counts twice
    // within a line. With a minimum of three, A A A B B gives one run of 3 and the pair is
    // dropped.
    for (std::size_t start = 0; start < cells.size();) {
        const MuckoSlotSymbol* symbol = grid[cells[start]];
        if (!symbol) {
            ++start;
            continue;
        }
        std::size_t end = start + 1;
        while (end < cells.size() && grid[cells[end]] == symbol)
            ++end;
        const int length = static_cast<int>(end - start);
        if (length >= kMinMatchCount)
            runs.push_back({&line, symbol, length,
                            std::vector<SlotPosition>(cells.begin() + static_cast<std::ptrdiff_t>(start),
                                                      cells.begin() + static_cast<std::ptrdiff_t>(end)),
                            symbol->GetPayout(length)});
        start = end;
    }
    return runs;
}

// Each result points at its line in the caller's span, so those lines must outlive the result.
MuckoSpinResult EvaluateSpin(const MuckoSymbolGrid& grid, const MuckoMachineData& data,
                             std::span<const MuckoPayoutLine> lines) {
    MuckoSpinResult result;
    for (const MuckoPayoutLine& line : lines)
        if (line.IsFullyAccessible(data))
            for (MuckoLineResult& run : EvaluatePayoutLine(grid, data, line))
                result.AllLineResults.push_back(std::move(run));
    SortTopPayouts(result);
    return result;
}

} // namespace MuckoPayoutEvaluator
} // namespace velmora
