// Decides a Mucko spin outcome first, then paints a grid that shows that outcome and no other win.
#pragma once

#include "engine/math/random.hpp"
#include "progression/mucko/mucko_database.hpp"
#include "progression/mucko/mucko_machine_data.hpp"

#include <cstdint>
#include <set>
#include <span>
#include <vector>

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
    static constexpr double NonExtendedLossWeightMultiplier = 0.1f;
    static constexpr double OnlyMiddleExtendedLossWeightMultiplier = 0.1f;
    static constexpr double DoubleLineExtendedLossWeightMultiplier = 0.25f;
    static constexpr double FullyExtendedLossWeightMultiplier = 1.2f;

    MuckoRngResolver(const MuckoRngDatabase& database, std::uint64_t seed) : _database(database), _rng(seed) {}

    // Draws an outcome that the open lines can show, then paints it.
    MuckoResolvedSpin Resolve(const MuckoSymbols& symbols, const MuckoMachineData& data);
    // Paints the outcome as it is, without asking whether the open lines can show it.
    MuckoResolvedSpin ResolveWithForcedOutcome(MuckoSpinOutcome outcome, const MuckoSymbols& symbols,
                                               const MuckoMachineData& data);

    static bool IsOutcomeAccessible(const MuckoSpinOutcome& outcome, const MuckoMachineData& data);
    // What a loss weighs against the wins in this line state: more open lines, more losses.
    static double LossWeightFactor(const MuckoMachineData& data);
    MuckoSpinOutcome PickOutcome(const MuckoMachineData& data);
    const MuckoSlotSymbol* PickWeightedSymbol(const MuckoSymbols& symbols, const MuckoSymbols& excluded = {});

private:
    void FillRemainingSlots(MuckoSymbolGrid& grid, const MuckoSymbols& symbols, const MuckoMachineData& data);
    // A filler that neither extends a stamped win nor starts a run of three along any line.
    const MuckoSlotSymbol* PickSafeRandomSymbol(const MuckoSymbolGrid& grid, const MuckoSymbols& symbols,
                                                SlotPosition cell, const SlotGrid<bool>& stamped,
                                                const std::vector<std::vector<SlotPosition>>& lineCells);
    double NextUnit();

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
