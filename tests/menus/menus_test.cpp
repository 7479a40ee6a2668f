/*
 * Plays through the title, the choice of house rules, the pause and the reset by pressing controls
 * by id, keys and pad buttons, in a game that the fixture has already brought to the title. After
 * each move the tests compare the top popup with the state behind it: the clock's scale, the HUD,
 * the difficulty, the wallet or the focus. EnterFloor takes a test from the title to the running
 * floor, and Escape opens the pause from there. The last test starts a bare engine instead and
 * feeds the title screen's settings with bad numbers.
 */
#include "core/dialogs/modal_window.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/input/input.hpp"
#include "engine/time.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "hud/root/hud_manager.hpp"
#include "menus/difficulty/game_mode_selection_popup.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "menus/pause/pause_popup.hpp"
#include "menus/title/title_screen.hpp"
#include "support/screen_test.hpp"

namespace velmora {
namespace {

using enum GameDifficultyType;
using testing::HasSubstr;

// Counts calls and ignores the mode it is told, so a test can see a missing notice as well as a
// repeated one.
class CountingListener : public Owner, public IGameDifficultyListener {
public:
    void OnDifficultyChanged(GameDifficultyType) override { ++Heard; }
    int Heard = 0;
};

// The whole game, pressed by id as a player's finger would find the buttons.
class MenusTest : public ScreenTest {
protected:
    // The save must lie in the data folder before Launch reads it. The check is an EXPECT because
    // the fatal ASSERT macros cannot be used in a constructor.
    MenusTest() {
        // A returning player's casino: in a new one the HUD stays hidden until the first lesson.
        Data.Write("local/Tutorial.json",
                   R"({"TutorialManager:0":{"TutorialCore":{"WelcomeTutorialCompleted":true}}})");
        Launch();
        EXPECT_TRUE(RunUntil([] { return Top<MainMenuPopup>(); }, 10.f)) << "the title never opened";
    }

    // Press and release go into separate steps, so the game sees one complete press and the key is
    // not still held when Escape is called again.
    void Escape() {
        Input::Current().Push(KeyEvent{Key::Escape, true});
        Step();
        Input::Current().Push(KeyEvent{Key::Escape, false});
        Step();
    }

    // From the title onto the floor, the house rules chosen.
    void EnterFloor() {
        // Has to start on the title. The house rules are asked only while no choice is stored, so
        // the second press depends on the popup; a mode chosen earlier is left as it is.
        Press("menu.play");
        if (Top<GameModeSelectionPopup>())
            Press("mode.normal");
        ASSERT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
        ASSERT_FALSE(PopupManager::Instance().GetActivePopup());
    }

    // Reads the badge's own flag on the mode's card. A card or badge that cannot be found counts
    // as not marked, so a false result does not prove that the card is there.
    static bool IsMarked(GameDifficultyType difficulty) {
        const ui::Control* card = Find(GameModeId(difficulty));
        const SceneObject* badge = card ? card->Object().Find("Chosen") : nullptr;
        return badge && badge->IsActiveSelf();
    }
};

TEST_F(MenusTest, TheFirstNightAsksForTheHouseRulesOnceAndTheAnswerOutlivesARestart) {
    GameDifficultyManager& difficulties = GameDifficultyManager::Instance();
    ASSERT_TRUE(difficulties.IsFirstTimePlaying());
    Press("menu.play");
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
    ASSERT_TRUE(Top<GameModeSelectionPopup>());
    // Run keeps stepping the game, yet the game clock must not move while its scale is 0. Exact
    // equality is meant: not even one step may leak through.
    const double asked = Time::Now();
    Run(1.f);
    EXPECT_EQ(Time::Now(), asked) << "the floor runs while the house rules are asked";
    // Before any answer the card of the normal mode is the marked one.
    EXPECT_TRUE(IsMarked(Normal));
    EXPECT_FALSE(IsMarked(DopamineAddicted));
    EXPECT_FALSE(IsMarked(ClickAddicted));

    // Pressing a card is the whole answer: it closes the popup, stores the mode and lets the clock
    // run again, with no confirmation in between.
    Press("mode.click_addicted");
    EXPECT_FALSE(PopupManager::Instance().GetActivePopup());
    EXPECT_EQ(Time::Scale(), 1.f);
    EXPECT_EQ(difficulties.CurrentDifficulty(), ClickAddicted);
    EXPECT_FALSE(difficulties.IsFirstTimePlaying());
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Normal);

    // The restart is a second launch on the same saved data. The manager is asked for again
    // afterwards instead of using the reference taken before it.
    Launch();
    ASSERT_TRUE(RunUntil([] { return Top<MainMenuPopup>(); }, 10.f));
    Press("menu.play");
    EXPECT_FALSE(PopupManager::Instance().GetActivePopup()) << "asked a second time";
    EXPECT_EQ(GameDifficultyManager::Instance().CurrentDifficulty(), ClickAddicted);
}

// Each case starts from a stored mode, opens the popup, presses one control and counts what a
// listener hears.
TEST_F(MenusTest, AChoiceIsAppliedOnCloseAndTellsTheListenersOnlyWhenTheModeChanges) {
    struct Case {
        GameDifficultyType Stored;
        std::string_view Pressed;
        GameDifficultyType Expected;
        int Heard;
    };
    // Choosing the stored mode again and closing without a choice both keep the mode and notify
    // nobody; only a real change, such as Normal to ClickAddicted, is heard, and once.
    const std::vector<Case> cases{
        {Normal, "mode.click_addicted", ClickAddicted, 1},
        {Normal, "mode.normal", Normal, 0},
        {Normal, "mode.close", Normal, 0},
        {ClickAddicted, "mode.close", ClickAddicted, 0},
        {ClickAddicted, "mode.dopamine_addicted", DopamineAddicted, 1},
        {DopamineAddicted, "mode.dopamine_addicted", DopamineAddicted, 0},
    };
    EnterFloor();
    GameDifficultyManager& difficulties = GameDifficultyManager::Instance();
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(EnumName(test.Stored)) + " then " + std::string(test.Pressed));
        // Stored before the listener is registered, so that this preparation is not counted in
        // Heard.
        difficulties.SetDifficulty(test.Stored);
        // Makes the game count as not yet asked, so the check at the end of the pass proves that
        // the popup itself records the answer, even when it is only closed.
        difficulties.SetGameModePreferenceSetForFirstTime(false);
        CountingListener listener;
        difficulties.RegisterListener(listener);
        PopupManager::Instance().PushPopup<GameModeSelectionPopup>(true);
        // Exactly one of the three cards carries the badge, the one for the stored mode.
        for (const GameDifficultyType mode : {DopamineAddicted, Normal, ClickAddicted})
            EXPECT_EQ(IsMarked(mode), mode == test.Stored) << EnumName(mode);
        Press(test.Pressed);
        EXPECT_FALSE(Top<GameModeSelectionPopup>());
        EXPECT_EQ(difficulties.CurrentDifficulty(), test.Expected);
        EXPECT_EQ(listener.Heard, test.Heard);
        EXPECT_FALSE(difficulties.IsFirstTimePlaying());
        // The listener lives for one pass of the loop and is taken off the manager before it is
        // destroyed.
        difficulties.UnregisterListener(listener);
    }
}

TEST_F(MenusTest, EscapeOpensThePauseOnlyOverTheRunningFloorAndNeverClosesAPopup) {
    Escape();
    EXPECT_TRUE(Top<MainMenuPopup>()) << "the menu state has no pause";
    Press("menu.play");
    ASSERT_TRUE(Top<GameModeSelectionPopup>());
    Escape();
    EXPECT_TRUE(Top<GameModeSelectionPopup>());
    Press("mode.normal");

    // Errors are collected from here on, so a second Escape that tried to open the pause again
    // would show in the log as well as in the size of the stack.
    LogCapture log;
    Escape();
    ASSERT_TRUE(Top<PausePopup>());
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Disable);
    Escape();
    EXPECT_TRUE(Top<PausePopup>());
    EXPECT_EQ(PopupManager::Instance().OpenedPopupBaseBehaviourStack().size(), 1u);
    EXPECT_TRUE(log.Errors.empty()) << log.Errors.front();

    // The HUD's pause button goes the same way.
    Press("pause.resume");
    EXPECT_FALSE(PopupManager::Instance().GetActivePopup());
    HudManager::Instance().OpenPauseMenu();
    EXPECT_TRUE(Top<PausePopup>());
}

TEST_F(MenusTest, ThePauseHoldsTheClockAndTheHouseRulesReturnToIt) {
    EnterFloor();
    Escape();
    ASSERT_TRUE(Top<PausePopup>());
    EXPECT_EQ(Time::Scale(), 0.f);
    const double frozen = Time::Now();
    Run(1.f);
    EXPECT_EQ(Time::Now(), frozen);
    const ui::Control* mode = Find("pause.mode");
    ASSERT_TRUE(mode);
    // EnterFloor chose the normal mode, which the button words as "Fair". The label has to follow
    // the mode, so it reads "Generous" after the change below.
    EXPECT_THAT(mode->PressText(), HasSubstr("Fair"));

    Press("pause.mode");
    ASSERT_TRUE(Top<GameModeSelectionPopup>());
    // Find passes over controls that are not shown, so null means the pause is hidden while it
    // waits to return.
    EXPECT_FALSE(Find("pause.resume")) << "the pause stays shown under the house rules";
    EXPECT_EQ(Time::Scale(), 0.f) << "the floor waits under the house rules too";
    Press("mode.dopamine_addicted");
    ASSERT_TRUE(Top<PausePopup>());
    EXPECT_EQ(Time::Scale(), 0.f);
    EXPECT_THAT(Find("pause.mode")->PressText(), HasSubstr("Generous"));

    // The clock and the HUD come back only now, with the last popup gone; going from the house
    // rules to the pause left the scale at 0.
    Press("pause.resume");
    EXPECT_FALSE(PopupManager::Instance().GetActivePopup());
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
    EXPECT_EQ(Time::Scale(), 1.f);
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Normal);
    EXPECT_EQ(GameDifficultyManager::Instance().CurrentDifficulty(), DopamineAddicted);
}

// The settings opened from the pause close the pause's stack whole, and the reset waits on the floor's clock.
TEST_F(MenusTest, AResetConfirmedFromThePauseComesBackToTheTitleWithTheClockRunning) {
    // The ids to press from the pause up to the reset's dialog: directly, or by way of the
    // settings' game tab.
    const std::vector<std::vector<std::string_view>> routes{
        {"pause.reset"},
        {"pause.settings", "settings.tab.game", "settings.game.reset"},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.back());
        // The second route starts from the title that the first reset came back to. The house
        // rules are asked again there, because the reset also forgets the choice.
        EnterFloor();
        // With 500 added the wallet holds at least that much, so an amount below 500 afterwards
        // shows that the reset cleared it, whatever gold a new game starts with.
        CurrencyManager::Instance().AddCurrency(CoinType::Gold, 500);
        Escape();
        for (const std::string_view id : route)
            Press(id);
        std::vector<ModalWindow*> dialogs = Scene::Current().Root().GetAllInChildren<ModalWindow>();
        // One dialog exactly: one left over from the previous route would be confirmed in place of
        // the new one.
        ASSERT_EQ(dialogs.size(), 1u);
        dialogs.front()->Confirm();
        // The reset was confirmed with the clock at 0. Anything in it that waited on game time
        // would stay stuck, and this wait would run out.
        ASSERT_TRUE(RunUntil(
            [] { return StateManager::Instance().IsCurrentState<MenuState>() && Top<MainMenuPopup>(); }, 10.f));
        EXPECT_EQ(Time::Scale(), 1.f);
        EXPECT_LT(CurrencyManager::Instance().GetCurrencyAmount(CoinType::Gold), 500);
        EXPECT_TRUE(GameDifficultyManager::Instance().IsFirstTimePlaying());
    }
}

TEST_F(MenusTest, SaveFromThePauseWritesTheWalletAsItStands) {
    EnterFloor();
    CurrencyManager::Instance().AddCurrency(CoinType::Gold, 4321);
    // The expected figure is read back from the wallet, which may have held gold before the 4321
    // were added. The file is then polled until that number appears in it.
    const std::string gold = std::to_string(CurrencyManager::Instance().GetCurrencyAmount(CoinType::Gold));
    Escape();
    Press("pause.save");
    EXPECT_TRUE(RunUntil([&] { return Data.Read("local/Currency.json").find(gold) != std::string::npos; }, 5.f));
    EXPECT_TRUE(Top<PausePopup>()) << "saving keeps the pause open";
}

TEST_F(MenusTest, EachScreenPutsThePadsFocusOnItsMainButton) {
    // Sends one complete press of a pad button. The second step after the release gives the focus
    // time to arrive before it is read.
    const auto pad = [this](PadButton button) {
        Input::Current().Push(PadButtonEvent{button, true});
        Step();
        Input::Current().Push(PadButtonEvent{button, false});
        Step(2);
    };
    // Having no focus gives a word instead of a null pointer, so a failed comparison prints
    // something readable.
    const auto focused = [] {
        const ui::Control* control = Ui::Current().FocusedControl();
        return control ? control->Id() : std::string("nothing");
    };
    // The first press only shows where the focus is.
    pad(PadButton::Down);
    EXPECT_EQ(focused(), "menu.play");
    EXPECT_TRUE(Ui::Current().IsFocusVisible());
    pad(PadButton::South);
    ASSERT_TRUE(Top<GameModeSelectionPopup>());
    EXPECT_EQ(focused(), "mode.normal");
    // The cards stand side by side: one move to the right of the normal mode is the click mode.
    pad(PadButton::Right);
    EXPECT_EQ(focused(), "mode.click_addicted");
    Press("mode.click_addicted");

    Escape();
    ASSERT_TRUE(Top<PausePopup>());
    EXPECT_EQ(focused(), "pause.resume");
    // On reopening, the focus goes to the card of the mode in force, now the click mode, and no
    // longer to the normal one it began on.
    Press("pause.mode");
    EXPECT_EQ(focused(), "mode.click_addicted");
}

TEST(TitleSettings, ABadNumberIsNamedWithItsField) {
    // Each text sets a single field out of its range: a step of zero, negative values, and a count
    // above the upper limit. The error has to name that field.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"LightStepSeconds": 0})", "LightStepSeconds"},
        {R"({"BulbCount": -1})", "BulbCount"},
        {R"({"SparkleCount": 99})", "SparkleCount"},
        {R"({"EntranceSeconds": -0.5})", "EntranceSeconds"},
    };
    for (const auto& [text, field] : cases) {
        // The two folders are declared before the engine that uses them, so they are destroyed
        // after it. A new set for each case keeps one bad file from reaching the next.
        AssetsOverlay assets;
        assets.Write("data/menus/title.json", text);
        TempFolder data;
        Engine engine({.DataFolder = data.Path(), .AssetsFolder = assets.Path()});
        EXPECT_THAT([] { LoadData<TitleScreenSettings>("menus/title"); },
                    testing::ThrowsMessage<DataError>(HasSubstr(field)))
            << text;
    }
}

} // namespace
} // namespace velmora
