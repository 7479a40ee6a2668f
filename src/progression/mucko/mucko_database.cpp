/*
 * Reads the machine's symbols, pay lines and weighted outcomes from JSON nodes and refuses content
 * that breaks the payout rules. Load goes in a fixed order, symbols, then lines, then outcomes,
 * because ReadOutcome looks up the first two by name and keeps pointers to them. The checks
 * guarantee that a symbol which may land on a winning line has a tier for its match count, so that
 * GetPayout finds one at run time. The remaining functions answer questions about loaded content:
 * prizes for a bet, open cells of a line, and the next entry of a scripted run.
 */
#include "progression/mucko/mucko_database.hpp"

#include "core/utility/vlog.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/names.hpp"

#include <fmt/format.h>

#include <regex>
#include <set>

namespace velmora {
namespace {

// Every cell of the grid, 3 rows by 5 columns, so 15.
constexpr int kMaxMatchCount = kMuckoRows * kMuckoColumns;
constexpr int kMaxPropPayout = 20;

// The member when it is there, so that an error names it; else the record that lacks it.
DataNode Field(const DataNode& node, std::string_view name) {
    const auto member = node.Find(name);
    return member ? *member : node;
}

// Checks one tier against the rules that hold for each of the four bets. A count of 2 or 16 is
// refused, as is an empty prize list, and a Poop or RAM amount of 21 fails where 20 passes. Other
// payout kinds and currencies have no upper limit here.
void CheckTier(const DataNode& node, const MuckoPayoutTier& tier) {
    Field(node, "MinMatchCount")
        .Require(tier.MinMatchCount >= kMinMatchCount && tier.MinMatchCount <= kMaxMatchCount, "must be from 3 to 15");
    // A tier that pays nothing under some bet would show an empty prize.
    for (const auto& [bet, field] : {std::pair{MuckoMachineBetType::BetOption_1, "Payouts"},
                                     {MuckoMachineBetType::BetOption_2, "BetOption2_Payouts"},
                                     {MuckoMachineBetType::BetOption_3, "BetOption3_Payouts"},
                                     {MuckoMachineBetType::BetOption_4, "BetOption4_Payouts"}}) {
        Field(node, field).Require(!tier.GetPayouts(bet).empty(), fmt::format("'{}' pays nothing", field));
        // Poop and RAM fall as one prop for each unit, so a big amount would rain for many seconds.
        for (const MuckoPayoutTrait& payout : tier.GetPayouts(bet))
            if (const auto* currency = std::get_if<CurrencyPayoutTrait>(&payout.Kind);
                currency && (currency->CurrencyType == CoinType::Poop || currency->CurrencyType == CoinType::RAM))
                Field(node, field)
                    .Require(currency->Amount <= kMaxPropPayout,
                             fmt::format("pays {} {}, more than the {} props that one payout drops", currency->Amount,
                                         EnumName(currency->CurrencyType), kMaxPropPayout));
    }
}

// The record is filled first and checked afterwards, so each failure is reported on the node that
// caused it. A weight of 0 is allowed, a negative one is not.
MuckoSlotSymbol ReadSymbol(const DataNode& node) {
    auto symbol = node.As<MuckoSlotSymbol>();
    node["Name"].Require(!symbol.Name.empty(), "is empty");
    Field(node, "Weight").Require(symbol.Weight >= 0, "must be 0 or more");
    Field(node, "PayoutTiers").Require(!symbol.PayoutTiers.empty(), "has no tier");
    // The raw nodes are walked beside the parsed tiers, index by index, so that a bad tier is
    // reported at its own place in the list. This relies on both having the same length and order.
    const auto tiers = node["PayoutTiers"].Items();
    for (std::size_t index = 0; index < tiers.size(); ++index)
        CheckTier(tiers[index], symbol.PayoutTiers[index]);
    return symbol;
}

// Reads one pay line and makes sure that its cells are on the grid and distinct. A line of one or
// two cells passes here, but no outcome can use it, since ReadOutcome wants a match count of at
// least 3 that is no larger than the line.
MuckoPayoutLine ReadLine(const DataNode& node) {
    MuckoPayoutLine line;
    line.LineName = node.Get<std::string>("LineName");
    node["LineName"].Require(!line.LineName.empty(), "is empty");
    const DataNode positions = node["Positions"];
    line.FillFromString(positions.As<std::string>());
    positions.Require(!line.Positions.empty(), "holds no \"(row, column)\" pair");
    // insert reports false in its second value when the cell is already in the set, which is how a
    // repeated pair is caught.
    std::set<SlotPosition> seen;
    for (const SlotPosition& cell : line.Positions) {
        positions.Require(cell.IsOnGrid(), fmt::format("({}, {}) is off the grid", cell.Row, cell.Column));
        positions.Require(seen.insert(cell).second, fmt::format("({}, {}) is there twice", cell.Row, cell.Column));
    }
    return line;
}

// Turns one authored outcome into pointers to lines and symbols of the database, which must
// therefore hold both lists already. The outcome stays valid only while those lists are not
// resized.
MuckoSpinOutcome ReadOutcome(const DataNode& node, const MuckoRngDatabase& database) {
    MuckoSpinOutcome outcome;
    outcome.OutcomeName = node.Get<std::string>("OutcomeName");
    outcome.Weight = node.Get<float>("Weight");
    // NaN fails the comparison and infinity fails isfinite, so neither gets into the weights.
    node["Weight"].Require(outcome.Weight >= 0.f && std::isfinite(outcome.Weight), "must be 0 or more");
    // An outcome without winning lines is a loss, as IsLoss tells by the empty list. It needs no
    // further checks.
    const auto entries = node.Find("WinningLines");
    if (!entries)
        return outcome;
    // Shared by all entries of the outcome, so a cell taken by the first line is refused for the
    // second.
    std::set<SlotPosition> covered;
    for (const DataNode& entryNode : entries->Items()) {
        MuckoOutcomeLineEntry entry;
        const DataNode lineNode = entryNode["PayoutLine"];
        const auto lineName = lineNode.As<std::string>();
        entry.PayoutLine = database.FindLine(lineName);
        // The pointer is dereferenced in the next check, so the load must end here when the name
        // is unknown.
        lineNode.Require(entry.PayoutLine != nullptr, fmt::format("no line is named '{}'", lineName));
        // An entry without a count asks for the minimum of 3. On a line of five cells, 3, 4 and 5
        // are accepted.
        entry.MatchCount = entryNode.Get<int>("MatchCount", kMinMatchCount);
        entryNode.Require(entry.MatchCount >= kMinMatchCount &&
                              entry.MatchCount <= static_cast<int>(entry.PayoutLine->Positions.size()),
                          fmt::format("'MatchCount' must be from 3 to the {} cells of '{}'",
                                      entry.PayoutLine->Positions.size(), lineName));
        // Two lines of one win on shared cells would show one symbol over the other's.
        for (const SlotPosition& cell : entry.PayoutLine->Positions)
            lineNode.Require(
                covered.insert(cell).second,
                fmt::format("'{}' shares ({}, {}) with another line of this outcome", lineName, cell.Row, cell.Column));
        if (const auto forced = entryNode.Find("ForcedSymbol")) {
            const auto symbolName = forced->As<std::string>();
            entry.ForcedSymbol = database.FindSymbol(symbolName);
            forced->Require(entry.ForcedSymbol != nullptr, fmt::format("no symbol is named '{}'", symbolName));
        }
        // Every symbol that can land on this line must have a tier for it, or the win pays nothing.
        const MuckoSymbols candidates = entry.ForcedSymbol ? MuckoSymbols{entry.ForcedSymbol} : database.AllSymbols();
        // Fails only when nothing is forced and the database has no symbols at all.
        entryNode.Require(!candidates.empty(), "no symbol can show this win");
        // Symbols whose prerequisites are not met are checked too, since they may be unlocked
        // after the content has been loaded.
        for (const MuckoSlotSymbol* symbol : candidates)
            Field(entryNode, "MatchCount")
                .Require(symbol->GetPayout(entry.MatchCount) != nullptr,
                         fmt::format("symbol '{}' has no tier for {} cells", symbol->Name, entry.MatchCount));
        outcome.WinningLines.push_back(entry);
    }
    return outcome;
}

} // namespace

// The span looks into the tier's own vectors, so it must not outlive the tier or be kept while
// those lists change.
std::span<const MuckoPayoutTrait> MuckoPayoutTier::GetPayouts(MuckoMachineBetType bet) const {
    switch (bet) {
    case MuckoMachineBetType::BetOption_1:
        return Payouts;
    case MuckoMachineBetType::BetOption_2:
        return BetOption2_Payouts;
    case MuckoMachineBetType::BetOption_3:
        return BetOption3_Payouts;
    case MuckoMachineBetType::BetOption_4:
        return BetOption4_Payouts;
    }
    // Reached only by a value outside the enum, for which there is nothing to pay.
    return {};
}

// Joins the display texts with a plus sign: two payouts A and B give "A + B", and a bet without
// payouts gives an empty text.
std::string MuckoPayoutTier::GetPayoutDescription(MuckoMachineBetType bet) const {
    std::string text;
    for (const MuckoPayoutTrait& payout : GetPayouts(bet)) {
        if (!text.empty())
            text += " + ";
        text += payout.GetDisplayText();
    }
    return text;
}

// A symbol without prerequisites counts as unlocked, because all_of is true for an empty list.
bool MuckoSlotSymbol::ArePrerequisitesMet() const {
    return std::all_of(PreRequisites.begin(), PreRequisites.end(),
                       [](const MuckoPrerequisiteTrait& trait) { return trait.IsUnlocked(); });
}

const MuckoPayoutTier* MuckoSlotSymbol::GetPayout(int matchCount) const {
    const MuckoPayoutTier* best = nullptr;
    int bestCount = 0;
    // Tiers may stand in any order. With tiers for 3, 5 and 10, a count of 7 takes 3, then 5, and
    // passes over 10; a count of 2 finds none. When two tiers have the same minimum, the later one
    // wins.
    for (const MuckoPayoutTier& tier : PayoutTiers)
        if (tier.MinMatchCount <= matchCount && tier.MinMatchCount >= bestCount) {
            best = &tier;
            bestCount = tier.MinMatchCount;
        }
    return best;
}

// Only closed columns are dropped, and the order of the cells is kept. Until the middle line is
// extended, a full row of five yields columns 1 to 3. Locked rows are not looked at here.
std::vector<SlotPosition> MuckoPayoutLine::GetActivePositions(const MuckoMachineData& data) const {
    std::vector<SlotPosition> active;
    for (const SlotPosition& cell : Positions)
        if (data.IsColumnActive(cell.Column))
            active.push_back(cell);
    return active;
}

// A cell blocks the line only when its column is active and its row is locked, so the middle row
// never blocks. A line that lies wholly in closed columns counts as accessible.
bool MuckoPayoutLine::IsFullyAccessible(const MuckoMachineData& data) const {
    return std::none_of(Positions.begin(), Positions.end(), [&data](const SlotPosition& cell) {
        return data.IsColumnActive(cell.Column) &&
               ((cell.Row == 0 && data.IsUpperLineLocked) || (cell.Row == 2 && data.IsLowerLineLocked));
    });
}

// Replaces the cells held before. A space is accepted only after the comma, and text that does not
// fit the pattern, such as a pair with a minus sign, is passed over. Range is not checked here:
// (0, 7) is taken, and ReadLine refuses it.
void MuckoPayoutLine::FillFromString(const std::string& text) {
    Positions.clear();
    static const std::regex pair(R"(\((\d+),\s*(\d+)\))");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), pair); match != std::sregex_iterator(); ++match)
        Positions.push_back({std::stoi((*match)[1].str()), std::stoi((*match)[2].str())});
    if (Positions.empty())
        VLog::LogWarning("No valid positions found in line definition: '" + text + "'");
}

// The pointers lead into Symbols and own nothing, so they are good only while that vector keeps
// its elements in place.
MuckoSymbols MuckoRngDatabase::AllSymbols() const {
    MuckoSymbols symbols;
    for (const MuckoSlotSymbol& symbol : Symbols)
        symbols.push_back(&symbol);
    return symbols;
}

// Returns the first match, which is the only one after Load, since names are checked for
// duplicates there.
const MuckoPayoutLine* MuckoRngDatabase::FindLine(std::string_view name) const {
    for (const MuckoPayoutLine& line : PayoutLines)
        if (line.LineName == name)
            return &line;
    return nullptr;
}

const MuckoSlotSymbol* MuckoRngDatabase::FindSymbol(std::string_view name) const {
    for (const MuckoSlotSymbol& symbol : Symbols)
        if (symbol.Name == name)
            return &symbol;
    return nullptr;
}

MuckoRngDatabase MuckoRngDatabase::Load(const DataNode& symbols, const DataNode& outcomes) {
    MuckoRngDatabase database;
    std::set<std::string> names;
    for (const DataNode& node : symbols["Symbols"].Items()) {
        // The vector may move its elements as it grows. That does no harm at this stage, because
        // no outcome points at a symbol yet.
        database.Symbols.push_back(ReadSymbol(node));
        node["Name"].Require(names.insert(database.Symbols.back().Name).second, "is used twice");
    }
    // Names need to be unique only within their own list, so a line may share its name with a
    // symbol.
    names.clear();
    for (const DataNode& node : outcomes["PayoutLines"].Items()) {
        database.PayoutLines.push_back(ReadLine(node));
        node["LineName"].Require(names.insert(database.PayoutLines.back().LineName).second, "is used twice");
    }
    // The outcomes point into the two lists above, which stay put from here on.
    for (const DataNode& node : outcomes["PossibleOutcomes"].Items())
        database.PossibleOutcomes.push_back(ReadOutcome(node, database));
    // Moving a vector hands over its storage, so the pointers inside the outcomes still lead to
    // the same symbols and lines in the caller's object.
    return database;
}

MuckoRngDatabase MuckoRngDatabase::LoadFromAssets() {
    Assets& assets = Assets::Current();
    return Load(assets.ReadJson("data/mucko/symbols.json"), assets.ReadJson("data/mucko/outcomes.json"));
}

// Hands out the entries in turn: with three of them the indexes run 0, 1, 2 and 0 again. The
// pointer leads into RiggedOutcomes and is good until that list changes; an empty list gives null.
const MuckoSpinOutcome* MuckoRiggedSpinConfig::GetNextOutcome() {
    if (RiggedOutcomes.empty())
        return nullptr;
    // The list is public and may have been made shorter since the last call, which would leave the
    // index past its end.
    if (_currentIndex >= RiggedOutcomes.size())
        _currentIndex = 0;
    const MuckoSpinOutcome* outcome = &RiggedOutcomes[_currentIndex];
    _currentIndex = (_currentIndex + 1) % RiggedOutcomes.size();
    return outcome;
}

} // namespace velmora
