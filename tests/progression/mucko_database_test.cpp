/*
 * Checks how the database is loaded from content, which mistakes it refuses and how its loaded
 * parts answer questions. Small JSON texts are put together from the inside out, tiers into
 * symbols and symbols with lines and outcomes into a database, so a test states only what differs
 * from valid content. The refusal tests share one body and expect an error that points at the
 * offending member. The others ask loaded tiers, lines and scripted outcomes for payouts, open
 * cells, texts and the next spin.
 */
#include "progression/mucko/mucko_database.hpp"

#include "engine/data/data_node.hpp"
#include "engine/strings/string_tables.hpp"
#include "support/test_game.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

using enum MuckoMachineBetType;

// Builds a tier that pays something for each of the four bets, since a tier that leaves one bet
// unpaid is refused. Doubled braces stand for literal ones in the format string, and {0} and {1}
// are the two arguments.
std::string Tier(int minMatchCount, int gold = 100) {
    return fmt::format(
        R"({{"MinMatchCount": {0}, "Payouts": [{{"Type": "Currency", "CurrencyType": "Gold", "Amount": {1}}}],
        "BetOption2_Payouts": [{{"Type": "Currency", "CurrencyType": "Gold", "Amount": {1}}}],
        "BetOption3_Payouts": [{{"Type": "Currency", "CurrencyType": "Poop", "Amount": 2}}],
        "BetOption4_Payouts": [{{"Type": "CosmeticTicket", "TicketAmount": 1}}]}})",
        minMatchCount, gold);
}

// The tiers come already joined by commas and are placed inside the array, so several can be
// passed as one string.
std::string Symbol(std::string_view name, int weight, const std::string& tiers) {
    return fmt::format(R"({{"Name": "{}", "Weight": {}, "PayoutTiers": [{}]}})", name, weight, tiers);
}

// Content dialect is what makes the loader strict in these tests; "mucko" is the source name given
// to the parser.
DataNode Content(const std::string& text) {
    return DataNode::Parse(text, "mucko", DataDialect::Content);
}

// Cells are (row, column), with the upper row 0 and the middle row 1. Arch is built to cross both:
// it shares (0, 1) to (0, 3) with Upper and its two ends with Middle. The text is one member
// without outer braces, which Load adds.
const std::string kLines = R"("PayoutLines": [
    {"LineName": "Middle", "Positions": "(1, 0) (1, 1) (1, 2) (1, 3) (1, 4) "},
    {"LineName": "Upper", "Positions": "(0, 0) (0, 1) (0, 2) (0, 3) (0, 4) "},
    {"LineName": "Arch", "Positions": "(1, 0) (0, 1) (0, 2) (0, 3) (1, 4) "}])";

// Symbols and outcomes are the insides of arrays and may be empty. Lines must be a whole member,
// because a comma follows it directly and the JSON would not parse without it.
MuckoRngDatabase Load(const std::string& symbols, const std::string& lines, const std::string& outcomes) {
    return MuckoRngDatabase::Load(Content(R"({"Symbols": [)" + symbols + "]}"),
                                  Content("{" + lines + R"(, "PossibleOutcomes": [)" + outcomes + "]}"));
}

class MuckoDatabaseTest : public GameTest {};

// Reads the real assets, so an edit to them that the loader refuses or that drops an expected name
// fails here.
TEST_F(MuckoDatabaseTest, TheShippedContentLoadsWithEverySymbolLineAndBet) {
    const MuckoRngDatabase database = MuckoRngDatabase::LoadFromAssets();
    EXPECT_GE(database.Symbols.size(), 8u);
    ASSERT_NE(database.FindSymbol("Cosmetic"), nullptr);
    for (const char* line : {"Middle", "Upper", "Lower", "Valley", "Peak"})
        EXPECT_NE(database.FindLine(line), nullptr) << line;
    // At least one outcome must lose; a table of wins alone would pay on each spin.
    bool anyLoss = false;
    for (const MuckoSpinOutcome& outcome : database.PossibleOutcomes)
        anyLoss |= outcome.IsLoss();
    EXPECT_TRUE(anyLoss);
}

// One piece of bad content with the part of the error text it must cause. The strings are owned,
// since many are put together at run time and a view would outlive its text.
struct Refusal {
    std::string Name;
    std::string Symbols;
    std::string Lines;
    std::string Outcomes;
    // Compared as a part of the message, so a case can give the full path to the member or just
    // its telling end.
    std::string Message;
};

class MuckoRefusalTest : public MuckoDatabaseTest, public testing::WithParamInterface<Refusal> {};

TEST_P(MuckoRefusalTest, BadContentIsRefusedAndNamedByItsField) {
    const Refusal& bad = GetParam();
    try {
        // The result is dropped because only the exception matters. If nothing is thrown, the next
        // line fails the test.
        Load(bad.Symbols, bad.Lines, bad.Outcomes);
        FAIL() << "loaded";
    } catch (const DataError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(bad.Message));
    }
}

// Valid symbols for cases whose fault lies elsewhere. Both have a tier from 3 cells, so a win of 3
// can be paid whichever is drawn. Must stay below kLines' helpers and above the suite that uses
// it.
const std::string kTwoSymbols = Symbol("Chips", 100, Tier(3)) + "," + Symbol("Roll", 50, Tier(3) + "," + Tier(5));

// Each case is wrong in one respect, so the expected message can have one cause. Chips pays from 5
// cells, so a win of 3 is refused even though Roll could pay it. Arch after Upper fails at (0, 1),
// its first cell that Upper already took. A count of 6 exceeds a line of 5 cells. The prop limit
// looks at the currency: 21 RAM is one over 20, while 5000 of the default currency in the same
// tier draws no complaint. An empty outcome list is fine where loading fails earlier.
INSTANTIATE_TEST_SUITE_P(
    Content, MuckoRefusalTest,
    testing::Values(
        // A win whose drawn symbol has no tier for its count would pay through nothing.
        Refusal{"DrawnSymbolWithoutTier", Symbol("Chips", 100, Tier(5)) + "," + Symbol("Roll", 50, Tier(3)), kLines,
                R"({"OutcomeName": "M3", "Weight": 1, "WinningLines": [{"PayoutLine": "Middle", "MatchCount": 3}]})",
                "PossibleOutcomes[0].WinningLines[0].MatchCount: symbol 'Chips' has no tier for 3 cells"},
        Refusal{"ForcedSymbolWithoutTier", kTwoSymbols + "," + Symbol("Bell", 10, Tier(5)), kLines,
                R"({"OutcomeName": "M4", "Weight": 1, "WinningLines": [{"PayoutLine": "Middle", "MatchCount": 4,
                    "ForcedSymbol": "Bell"}]})",
                "symbol 'Bell' has no tier for 4 cells"},
        Refusal{"WinWithoutSymbols", "", kLines,
                R"({"OutcomeName": "M3", "Weight": 1, "WinningLines": [{"PayoutLine": "Middle", "MatchCount": 3}]})",
                "WinningLines[0]: no symbol can show this win"},
        Refusal{"MissingLine", kTwoSymbols, kLines,
                R"({"OutcomeName": "X", "Weight": 1, "WinningLines": [{"PayoutLine": "Lower", "MatchCount": 3}]})",
                "WinningLines[0].PayoutLine: no line is named 'Lower'"},
        Refusal{"LineWithoutName", kTwoSymbols, kLines, R"({"OutcomeName": "X", "Weight": 1, "WinningLines": [{}]})",
                "PayoutLine"},
        Refusal{
            "MissingForcedSymbol", kTwoSymbols, kLines,
            R"({"OutcomeName": "X", "Weight": 1, "WinningLines": [{"PayoutLine": "Upper", "ForcedSymbol": "Bell"}]})",
            "ForcedSymbol: no symbol is named 'Bell'"},
        Refusal{
            "OverlappingLines", kTwoSymbols, kLines,
            R"({"OutcomeName": "X", "Weight": 1, "WinningLines": [{"PayoutLine": "Upper"}, {"PayoutLine": "Arch"}]})",
            "WinningLines[1].PayoutLine: 'Arch' shares (0, 1) with another line"},
        Refusal{"CountPastTheLine", kTwoSymbols, kLines,
                R"({"OutcomeName": "X", "Weight": 1, "WinningLines": [{"PayoutLine": "Upper", "MatchCount": 6}]})",
                "'MatchCount' must be from 3 to the 5 cells of 'Upper'"},
        Refusal{"NegativeWeight", kTwoSymbols, kLines, R"({"OutcomeName": "L", "Weight": -1})",
                "PossibleOutcomes[0].Weight: must be 0 or more"},
        Refusal{"TierPayingNothingForABet",
                Symbol("Chips", 100,
                       R"({"MinMatchCount": 3, "Payouts": [{"Type": "Currency", "Amount": 5}],
                           "BetOption2_Payouts": [{"Type": "Currency", "Amount": 5}],
                           "BetOption3_Payouts": [{"Type": "Currency", "Amount": 5}]})"),
                kLines, "", "Symbols[0].PayoutTiers[0]: 'BetOption4_Payouts' pays nothing"},
        // Each unit of Poop or RAM falls as a prop of its own.
        Refusal{"PoopRain",
                Symbol("Chips", 100,
                       R"({"MinMatchCount": 3, "Payouts": [{"Type": "Currency", "CurrencyType": "Poop", "Amount": 5}],
                           "BetOption2_Payouts": [{"Type": "Currency", "CurrencyType": "RAM", "Amount": 21}],
                           "BetOption3_Payouts": [{"Type": "Currency", "Amount": 5000}],
                           "BetOption4_Payouts": [{"Type": "Currency", "Amount": 5}]})"),
                kLines, "", "Symbols[0].PayoutTiers[0].BetOption2_Payouts: pays 21 RAM, more than the 20 props"},
        Refusal{"TierBelowThree", Symbol("Chips", 100, Tier(2)), kLines, "",
                "PayoutTiers[0].MinMatchCount: must be from 3 to 15"},
        Refusal{"UnknownPayoutKind", Symbol("Chips", 100, R"({"Payouts": [{"Type": "Hug"}]})"), kLines, "",
                "Payouts[0].Type: unknown payout 'Hug'"},
        Refusal{"UnknownTraitMember", Symbol("Chips", 100, R"({"Payouts": [{"Type": "Currency", "Amont": 5}]})"),
                kLines, "", "Payouts[0].Amont: unknown member 'Amont'"},
        Refusal{"DuplicateSymbol", Symbol("Chips", 100, Tier(3)) + "," + Symbol("Chips", 10, Tier(3)), kLines, "",
                "Symbols[1].Name: is used twice"},
        Refusal{"PositionOffTheGrid", kTwoSymbols, R"("PayoutLines": [{"LineName": "Odd", "Positions": "(3, 0) "}])",
                "", "PayoutLines[0].Positions: (3, 0) is off the grid"},
        Refusal{"PositionTwice", kTwoSymbols,
                R"("PayoutLines": [{"LineName": "Odd", "Positions": "(1, 0) (1, 1) (1, 0) "}])", "",
                "(1, 0) is there twice"},
        Refusal{"NoPositions", kTwoSymbols, R"("PayoutLines": [{"LineName": "Odd", "Positions": "1,0"}])", "",
                "PayoutLines[0].Positions: holds no"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.Name; });

TEST_F(MuckoDatabaseTest, TheTierIsTheHighestThatTheCountReachesAndTheLastOfEqualOnes) {
    // Chips has steps at 3, 5, 10 and 15 cells; Roll has two tiers with the same step of 3.
    const MuckoRngDatabase database =
        Load(Symbol("Chips", 100, Tier(3, 1) + "," + Tier(5, 2) + "," + Tier(10, 3) + "," + Tier(15, 4)) + "," +
                 Symbol("Roll", 100, Tier(3, 5) + "," + Tier(3, 6)),
             kLines, "");
    const MuckoSlotSymbol& chips = database.Symbols[0];
    // Pairs a count with the index of the expected tier: 4 cells fall back to the step of 3, 9 to
    // the step of 5, while 10 and 15 meet theirs exactly. Addresses are compared, so a tier with
    // equal contents would not pass for the right one.
    for (const auto& [count, tier] : {std::pair{4, 0}, {9, 1}, {10, 2}, {15, 3}})
        EXPECT_EQ(chips.GetPayout(count), &chips.PayoutTiers[tier]) << count;
    // Below the lowest step there is no tier, and callers get null rather than the smallest
    // payout.
    EXPECT_EQ(chips.GetPayout(2), nullptr);
    // Between equal steps the later entry wins, so the order of tiers in the content matters.
    EXPECT_EQ(database.Symbols[1].GetPayout(3), &database.Symbols[1].PayoutTiers[1]);
}

TEST_F(MuckoDatabaseTest, ALineCountsOnlyItsOpenColumnsAndIsShutByAClosedRowInThem) {
    const MuckoRngDatabase database = Load(kTwoSymbols, kLines, "");
    // Dereferenced without a check because kLines holds all three names. The references point into
    // the database, which must outlive them.
    const MuckoPayoutLine& middle = *database.FindLine("Middle");
    const MuckoPayoutLine& upper = *database.FindLine("Upper");
    const MuckoPayoutLine& arch = *database.FindLine("Arch");
    MuckoMachineData data;
    // A new game has three open columns, 1 to 3, so the outer cells of the five are left out.
    EXPECT_EQ(middle.GetActivePositions(data), (std::vector<SlotPosition>{{1, 1}, {1, 2}, {1, 3}}));
    EXPECT_TRUE(middle.IsFullyAccessible(data));
    // The upper row starts locked, and no column of it can count until it is opened.
    EXPECT_FALSE(upper.IsFullyAccessible(data));
    data.IsUpperLineLocked = false;
    EXPECT_TRUE(upper.IsFullyAccessible(data));
    // The arch's ends lie in the middle row, its top in the upper row.
    data.IsUpperLineLocked = true;
    // Extending the middle line opens columns 0 and 4, which brings all five cells of the arch
    // into play.
    data.IsMiddleLineExtended = true;
    EXPECT_EQ(arch.GetActivePositions(data).size(), 5u);
    // Its ends are open now, but (0, 1) to (0, 3) lie in the locked upper row, and one closed cell
    // is enough to shut a line.
    EXPECT_FALSE(arch.IsFullyAccessible(data));
}

TEST_F(MuckoDatabaseTest, ALineReadsItsCellsFromTextAndWarnsWhenThereAreNone) {
    MuckoPayoutLine line;
    // Pairs are picked out of the text wherever they stand; the words, commas and uneven spaces
    // around them are ignored.
    line.FillFromString("(1, 0), (1,1) and (2,  2)");
    EXPECT_EQ(line.Positions, (std::vector<SlotPosition>{{1, 0}, {1, 1}, {2, 2}}));
    LogCapture log;
    // Filled again on the same line, so the three earlier cells must be cleared as well as none
    // found. The log is captured just before, so the warning belongs to this call.
    line.FillFromString("one, two");
    EXPECT_TRUE(line.Positions.empty());
    EXPECT_TRUE(log.Contains("No valid positions found in line definition: 'one, two'"));
}

TEST_F(MuckoDatabaseTest, PayoutTextsNameTheirPrizeAndJoinWithPlus) {
    // The tier gives no MinMatchCount and still loads, so the member has a default that passes the
    // range check.
    const MuckoRngDatabase database =
        Load(Symbol("Chips", 100,
                    R"({"Payouts": [{"Type": "Currency", "CurrencyType": "Gold", "Amount": 2500},
                               {"Type": "Currency", "CurrencyType": "Poop", "Amount": 3}],
                   "BetOption2_Payouts": [{"Type": "Currency", "CurrencyType": "RAM", "Amount": 1}],
                   "BetOption3_Payouts": [{"Type": "Booster", "BoosterType": "SpinAll", "BoosterAmount": 2},
                                          {"Type": "CosmeticTicket", "TicketAmount": 4}],
                   "BetOption4_Payouts": [{"Type": "Machine", "MachineType": "Dragon", "Amount": 1},
                                          {"Type": "Currency", "CurrencyType": "Cosmetic", "Amount": 7}]})"),
             kLines, "");
    const MuckoPayoutTier& tier = database.Symbols[0].PayoutTiers[0];
    // Each prize carries its own plus sign and prizes are joined by another, hence "+ +3". 2500 is
    // shortened to 2.5K.
    EXPECT_EQ(tier.GetPayoutDescription(BetOption_1), "+2.5K <sprite name=Gold_Icon> + +3 <sprite name=Poop_Icon>");
    EXPECT_EQ(tier.GetPayoutDescription(BetOption_2), "+1 <sprite name=RAM_Icon>");
    EXPECT_EQ(tier.GetPayoutDescription(BetOption_3),
              "+2 FREE <sprite name=SpinAll_TextIcon> + +4 <sprite name=CosmeticToken_TextIcon>");
    // The Cosmetic currency is written as a plain word, without a sprite, unlike the cosmetic
    // ticket above.
    EXPECT_EQ(tier.GetPayoutDescription(BetOption_4), "+1 FREE <sprite name=Dragon_TextIcon> + +7 Cosmetic");
    // The free prizes read in the player's language.
    ASSERT_TRUE(StringTables::Current().SelectLocale("de"));
    // The same tier object gives another text, so the words are looked up at each call and not
    // stored on loading.
    EXPECT_EQ(tier.GetPayoutDescription(BetOption_3),
              "+2 GRATIS <sprite name=SpinAll_TextIcon> + +4 <sprite name=CosmeticToken_TextIcon>");
    // Returns to the default, because the locale belongs to the current tables and not to this
    // tier.
    StringTables::Current().SelectLocale(StringTables::kDefaultLocale);
    // 9 is no bet, so it has no payouts, and its text is empty rather than an error.
    EXPECT_TRUE(tier.GetPayouts(static_cast<MuckoMachineBetType>(9)).empty());
    EXPECT_EQ(tier.GetPayoutDescription(static_cast<MuckoMachineBetType>(9)), "");
}

TEST_F(MuckoDatabaseTest, AScriptedRunReturnsItsOutcomesInOrderAndStartsOver) {
    MuckoRiggedSpinConfig rigged;
    // With nothing scripted there is no outcome to return, so a caller must test for null.
    EXPECT_EQ(rigged.GetNextOutcome(), nullptr);
    rigged.RiggedOutcomes = {{"A", 1.f, {}}, {"B", 1.f, {}}, {"C", 1.f, {}}};
    std::string order;
    // Five draws from three outcomes use the indices 0, 1, 2, 0, 1, which spells ABCAB.
    for (int draw = 0; draw < 5; ++draw)
        order += rigged.GetNextOutcome()->OutcomeName;
    EXPECT_EQ(order, "ABCAB");
    // C would be next; getting A shows that the run went back to its start.
    rigged.ResetIndex();
    EXPECT_EQ(rigged.GetNextOutcome()->OutcomeName, "A");
}

} // namespace
} // namespace velmora
