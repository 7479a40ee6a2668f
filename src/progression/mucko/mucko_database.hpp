// The Mucko machine's authored content: symbols with their payout tiers, pay lines and weighted outcomes.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "progression/mucko/mucko_machine_data.hpp"
#include "progression/mucko/mucko_traits.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr int kMinMatchCount = 3;
inline constexpr std::size_t kMaxTopPayouts = 3;

struct MuckoPayoutTier {
    int MinMatchCount = kMinMatchCount;
    SpriteRef RepresentationIcon;
    std::vector<MuckoPayoutTrait> Payouts;
    std::vector<MuckoPayoutTrait> BetOption2_Payouts;
    std::vector<MuckoPayoutTrait> BetOption3_Payouts;
    std::vector<MuckoPayoutTrait> BetOption4_Payouts;
    VELMORA_RECORD(MinMatchCount, RepresentationIcon, Payouts, BetOption2_Payouts, BetOption3_Payouts,
                   BetOption4_Payouts)

    std::span<const MuckoPayoutTrait> GetPayouts(MuckoMachineBetType bet) const;
    std::string GetPayoutDescription(MuckoMachineBetType bet) const;
};

struct MuckoSlotSymbol {
    std::string Name;
    SpriteRef Texture;
    std::string InTextName;
    int Weight = 0;
    SoundRef Payout_AppearSound;
    std::vector<MuckoPayoutTier> PayoutTiers;
    std::vector<MuckoPrerequisiteTrait> PreRequisites;
    VELMORA_RECORD(Name, Texture, InTextName, Weight, Payout_AppearSound, PayoutTiers, PreRequisites)

    bool IsRare() const { return Weight < 100; }
    bool ArePrerequisitesMet() const;
    // The highest tier that the count reaches, or null.
    const MuckoPayoutTier* GetPayout(int matchCount) const;
};

using MuckoSymbols = std::vector<const MuckoSlotSymbol*>;

struct MuckoPayoutLine {
    std::string LineName;
    std::vector<SlotPosition> Positions;

    std::vector<SlotPosition> GetActivePositions(const MuckoMachineData& data) const;
    // Cells in closed columns do not count against a line.
    bool IsFullyAccessible(const MuckoMachineData& data) const;
    // Reads "(row, column)" pairs.
    void FillFromString(const std::string& text);
};

struct MuckoOutcomeLineEntry {
    const MuckoPayoutLine* PayoutLine = nullptr;
    int MatchCount = kMinMatchCount;
    // Without one the resolver draws a symbol by weight.
    const MuckoSlotSymbol* ForcedSymbol = nullptr;
};

struct MuckoSpinOutcome {
    std::string OutcomeName;
    float Weight = 0.f;
    std::vector<MuckoOutcomeLineEntry> WinningLines;

    bool IsLoss() const { return WinningLines.empty(); }
};

// Outcomes point into the symbols and lines, so it cannot be copied.
struct MuckoRngDatabase {
    std::vector<MuckoSlotSymbol> Symbols;
    std::vector<MuckoPayoutLine> PayoutLines;
    std::vector<MuckoSpinOutcome> PossibleOutcomes;

    MuckoRngDatabase() = default;
    MuckoRngDatabase(MuckoRngDatabase&&) = default;

    MuckoSymbols AllSymbols() const;
    const MuckoPayoutLine* FindLine(std::string_view name) const;
    const MuckoSlotSymbol* FindSymbol(std::string_view name) const;

    // Refuses content in which a win could be drawn and not paid, or shown on cells that overlap.
    static MuckoRngDatabase Load(const DataNode& symbols, const DataNode& outcomes);
    // data/mucko/symbols.json and data/mucko/outcomes.json.
    static MuckoRngDatabase LoadFromAssets();
};

// A scripted run of outcomes that starts over when it is used up.
class MuckoRiggedSpinConfig {
public:
    std::vector<MuckoSpinOutcome> RiggedOutcomes;

    const MuckoSpinOutcome* GetNextOutcome();
    void ResetIndex() { _currentIndex = 0; }

private:
    std::size_t _currentIndex = 0;
};

} // namespace velmora
