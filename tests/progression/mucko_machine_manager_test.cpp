/*
 * Runs the machine's manager in a launched game and checks its prices, its saved record and the
 * symbols it allows. It then enters the machine's state to see how the manager, the floor behind
 * it and the open panel affect one another. Expected prices and symbols are taken from the loaded
 * content rather than written out, so tuning that content need not break the tests.
 */
#include "progression/mucko/mucko_machine_manager.hpp"

#include "core/display/display_effects.hpp"
#include "core/localization/localization_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/data/data_node.hpp"
#include "engine/render/picture.hpp"
#include "engine/ui/widgets.hpp"
#include "progression/mucko/mucko_database.hpp"
#include "progression/mucko/panel/mucko_machine_panel.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using enum MuckoMachineBetType;

class MuckoMachineManagerTest : public GameTest {
protected:
    MuckoMachineManagerTest() { Launch(); }
    // Fetches the instance on each use, so tests that launch the game a second time hold no
    // reference from the first.
    static MuckoMachineManager& Machine() { return MuckoMachineManager::Instance(); }
};

TEST_F(MuckoMachineManagerTest, ThePriceTableFollowsTheLastLineOpened) {
    const DataNode machine = Assets::Current().ReadJson("data/mucko/machine.json");
    // The third bet sits at index 2, since bets are numbered from 0 in the tables. The
    // bounds-checked access fails the test if a table is too short.
    const auto price = [&machine](const char* table) { return machine.Get<std::vector<int>>(table).at(2); };
    Machine().SetSelectedBetType(BetOption_3);
    EXPECT_EQ(Machine().GetSpinPrice(), price("BaseBetOptions"));
    Machine().UnlockMiddleLine();
    EXPECT_EQ(Machine().GetSpinPrice(), price("FirstExtendedBetOptions"));
    Machine().UnlockUpperLine();
    EXPECT_EQ(Machine().GetSpinPrice(), price("SecondExtendedBetOptions"));
    // The lower line's table holds whatever the other lines are.
    Machine().ResetEntity();
    // Only the lower line is open after the reset, yet the last table applies. The reset also
    // cleared the chosen bet, so it is set again.
    Machine().UnlockLowerLine();
    Machine().SetSelectedBetType(BetOption_3);
    EXPECT_EQ(Machine().GetSpinPrice(), price("FullyExtendedBetOptions"));
    // 7 is no bet and costs 0 instead of reading past the table.
    EXPECT_EQ(Machine().GetBetPrice(static_cast<MuckoMachineBetType>(7)), 0);
}

TEST_F(MuckoMachineManagerTest, TheLineRecordOutlivesARestartAndAFullResetReturnsItToANewGame) {
    Machine().UnlockUpperLine();
    Machine().SetMachineUnlocked();
    Machine().SetSelectedBetType(BetOption_2);
    const auto payload = DataNode::Parse(Machine().CapturePayload());
    // Bets are saved by number from 0, so the second one is 1. The column count stays 3, as
    // opening the upper line adds no columns.
    EXPECT_EQ(payload.Get<int>("SelectedBetType"), 1);
    EXPECT_EQ(payload.Get<int>("ActiveColumnCount"), 3);
    Launch();
    EXPECT_TRUE(Machine().IsLineUnlocked(SlotReelType::Upper));
    EXPECT_TRUE(Machine().CurrentData().IsMachineUnlocked);
    EXPECT_EQ(Machine().CurrentData().SelectedBetType, BetOption_2);

    Machine().ResetEntity();
    EXPECT_EQ(Machine().CurrentData(), MuckoMachineData{});
    // Changes the record first, so the restore below has something to undo and an ignored call
    // would show.
    Machine().UnlockLowerLine();
    LogCapture log;
    Machine().RestoreStateFromJson("not json");
    EXPECT_EQ(Machine().CurrentData(), MuckoMachineData{});
    // Unreadable text gives a new game and exactly one error, not an exception.
    EXPECT_EQ(log.Errors.size(), 1u);
    Machine().UnlockLowerLine();
    Machine().RestoreStateFromJson("");
    EXPECT_EQ(Machine().CurrentData(), MuckoMachineData{});
}

TEST_F(MuckoMachineManagerTest, SymbolsLandOnlyOnceTheirPrerequisitesHold) {
    const std::vector<const MuckoSlotSymbol*> available = Machine().GetAvailableSymbols();
    for (const MuckoSlotSymbol& symbol : Machine().Database().Symbols) {
        // Compares addresses, which works because the available list points into the database's
        // own symbols.
        const bool landing = std::find(available.begin(), available.end(), &symbol) != available.end();
        // Cosmetic is left out, so nothing is claimed here about when it can land.
        if (symbol.Name != "Cosmetic") {
            EXPECT_EQ(landing, symbol.ArePrerequisitesMet()) << symbol.Name;
        }
    }
    // In a new game at least one symbol must be held back, or the comparison above would never
    // meet a locked one.
    EXPECT_LT(available.size(), Machine().Database().Symbols.size());
}

// The machine covers the floor, whose machines play on behind it: their jackpots must not flash over its reels, and
// flash again once the player is back on the floor.
TEST_F(MuckoMachineManagerTest, AJackpotOnTheFloorBehindTheMachineDoesNotFlashOverIt) {
    const auto bloomAfterAJackpot = [this] {
        // Lets any earlier flash fade before the starting value is read, so the difference belongs
        // to this jackpot alone.
        Run(3.f);
        const float before = Picture::Current().Effects.Bloom;
        SlotMachinesManager::Instance().OnJackpotHit(1);
        Run(0.2f);
        return Picture::Current().Effects.Bloom - before;
    };
    StateManager::Instance().ChangeState<MuckoMachineState>();
    ASSERT_TRUE(Machine().IsActivated());
    EXPECT_FLOAT_EQ(bloomAfterAJackpot(), 0.f);
    StateManager::Instance().ChangeState<GameMainState>();
    // The same jackpot does flash on the floor, which shows that the zero above comes from the
    // machine being open.
    EXPECT_GT(bloomAfterAJackpot(), 0.2f);
}

// The payout texts are made whole from the tables, not kept as keys: a language chosen while the machine is open
// must reach them at once, without a new bet or visit.
TEST_F(MuckoMachineManagerTest, AnOpenPayoutTableFollowsANewLanguageAtOnce) {
    StateManager::Instance().ChangeState<MuckoMachineState>();
    ASSERT_TRUE(Machine().IsActivated());
    // Counts entries whose text holds the word, each at most once, over all rows of the panel now
    // shown.
    const auto countPayouts = [](std::string_view word) {
        int count = 0;
        for (const auto& row : MuckoMachinePanelView::Current()->PayoutInfoPanel().PayoutInfoRowViews())
            for (const auto& entry : row->InfoRowContentViews())
                count += entry->PayoutLabel().Text().find(word) != std::string::npos ? 1 : 0;
        return count;
    };
    const int free = countPayouts("FREE");
    // Without at least one such text, the later check for zero would pass on an empty table.
    ASSERT_GT(free, 0);
    LocalizationManager::Instance().SetLocale("de");
    // No time is run after the language changes, so the labels must be rewritten within the call.
    // Equal counts then show that each text was translated, not dropped.
    EXPECT_EQ(countPayouts("FREE"), 0);
    EXPECT_EQ(countPayouts("GRATIS"), free);
    LocalizationManager::Instance().SetLocale("en");
    EXPECT_EQ(countPayouts("FREE"), free);
}

} // namespace
} // namespace velmora
