// Decides a Mucko spin outcome first, then paints a grid that shows that outcome and no other win.
#pragma once

#include "engine/math/random.hpp"
#include "progression/mucko/mucko_database.hpp"

#include <set>

namespace velmora {

using MuckoSymbolGrid = SlotGrid<const MuckoSlotSymbol*>;

struct MuckoLineResult {
    const MuckoPayoutLine* PayoutLine = nullptr;
    const MuckoSlotSymbol* WinningSymbol = nullptr;
    int MatchCount = 0;
    std::vector<SlotPosition> WinningPositions;
    const MuckoPayoutTier* Payout = nullptr;
};

struct MuckoSpinResult {
    std::vector<MuckoLineResult> AllLineResults;
    // The lines that pay, longest first.
    std::vector<MuckoLineResult> TopPayouts;
    std::vector<const MuckoPayoutTier*> TotalPayout;

    bool HasWin() const { return !TopPayouts.empty(); }
    int TotalMatchCount() const;
};

struct MuckoResolvedSpin {
    MuckoSymbolGrid SymbolMatrix;
    MuckoSpinResult SpinResult;
    MuckoSpinOutcome SelectedOutcome;
};

class MuckoRngResolver {
public:
    MuckoRngResolver(const MuckoRngDatabase& database, std::uint64_t seed) : _database(database), _rng(seed) {}

    MuckoResolvedSpin Resolve(const MuckoSymbols& symbols, const MuckoMachineData& data);
    MuckoResolvedSpin ResolveWithForcedOutcome(MuckoSpinOutcome outcome, const MuckoSymbols& symbols,
                                               const MuckoMachineData& data);

private:
    MuckoSpinOutcome PickOutcome(const MuckoMachineData& data);
    const MuckoSlotSymbol* PickWeightedSymbol(const MuckoSymbols& symbols, const MuckoSymbols& excluded = {});
    void FillRemainingSlots(MuckoSymbolGrid& grid, const MuckoSymbols& symbols, const MuckoMachineData& data);
    const MuckoSlotSymbol* PickSafeRandomSymbol(const MuckoSymbols& symbols, const MuckoSymbols& forbidden);

    const MuckoRngDatabase& _database;
    RandomGenerator _rng;
};

namespace MuckoPayoutEvaluator {

std::set<SlotPosition> GetWinningSlotPositions(const MuckoSpinResult& result);
// Reads a finished grid as a player would: every run of three or more along an open line.
MuckoSpinResult EvaluateSpin(const MuckoSymbolGrid& grid, const MuckoMachineData& data,
                             std::span<const MuckoPayoutLine> lines);

} // namespace MuckoPayoutEvaluator
} // namespace velmora
