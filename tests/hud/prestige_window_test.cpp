/*
 * Drives the running game through its singletons to check the prestige window's reboot button, its
 * price and its skill tree preview. The fixture brings the game to the main state, and each test
 * then sets the gold balance or reboot count, presses a button through its presenter and reads the
 * result from views, managers and the current state. A paid reboot goes from the press through a
 * warning dialog to the reboot state, with gold taken only on confirm. Dialog results are checked
 * after 30 steps, not right after the answer.
 */
#include "core/dialogs/modal_window.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "hud/prestige/prestige_window.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so the constructor's launch and state change run
// before every test body.
class PrestigeWindowTest : public GameTest {
protected:
    PrestigeWindowTest() {
        Launch();
        StateManager::Instance().ChangeState<GameMainState>();
        InputManager::Instance().SetGameInputEnabled(true);
        Step();
    }

    static SideHubPresenter& Hub() { return HudManager::Instance().SideHub(); }
    static PrestigeWindowPresenter& Window() {
        // A cast to a reference throws std::bad_cast if the hub holds another window type, so a
        // mismatch fails here and not later through a null pointer.
        return dynamic_cast<PrestigeWindowPresenter&>(*Hub().Window(WindowType::Prestige));
    }
    static GrandReopenButtonPresenter& RebootButton() { return Window().GrandReopenButtonPresenterRef(); }
    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static Money Gold() { return Wallet().GetCurrencyAmount(CoinType::Gold); }
    // Sets the balance instead of adding to it: with 49999 held, asking for 80000 adds 30001. The
    // amount added is negative when the target is lower.
    static void GiveGold(Money amount) { Wallet().AddCurrency(CoinType::Gold, amount - Gold()); }
    static int OpenWarnings() { return WarningWindowManager::Instance().OpenDialogCount(); }
};

TEST_F(PrestigeWindowTest, EveryGoldChangeRedrawsThePriceAndOnlyAFlipLightsTheDot) {
    Hub().SetOpenWindow(WindowType::Items, false);
    GiveGold(0);
    const GrandReopenButtonView& view = RebootButton().View();
    EXPECT_THAT(view.PriceText(), HasSubstr("50K"));
    EXPECT_EQ(view.PriceColor(), view.UnaffordablePriceColor);
    int refreshed = 0;
    const Subscription heard = Window().OnWindowRefreshed.Subscribe([&] { ++refreshed; });
    // Both baselines are taken after the balance is set to 0, so that setup change is not counted.
    const int redraws = view.RedrawCount();

    // 100 is still below the 50000 price: the view redraws, but affordability does not flip and
    // the dot stays off.
    Wallet().AddCurrency(CoinType::Gold, 100);
    EXPECT_EQ(view.RedrawCount(), redraws + 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(Hub().TabButton(WindowType::Prestige).Data().IsThereNewNotification);
    // The balance reaches 50100 and crosses the price, which flips the colour and lights the dot.
    Wallet().AddCurrency(CoinType::Gold, 50000);
    EXPECT_EQ(view.PriceColor(), view.AffordablePriceColor);
    EXPECT_TRUE(Hub().TabButton(WindowType::Prestige).Data().IsThereNewNotification);
    // Other currencies leave it alone.
    for (const CoinType other : {CoinType::RAM, CoinType::Poop, CoinType::Cosmetic})
        Wallet().AddCurrency(other, 5);
    EXPECT_EQ(refreshed, 2);

    // A harder house asks more for the next reopening.
    GameDifficultyManager::Instance().SetDifficulty(GameDifficultyType::ClickAddicted);
    // 1.25 times the earlier 50000.
    EXPECT_EQ(RebootButton().Data().Cost, 62500);
    EXPECT_THAT(view.PriceText(), HasSubstr("62.5K"));
}

TEST_F(PrestigeWindowTest, TheRebootIsAskedForPaidAtItsPriceAndCancelledForFree) {
    // One short of the price, so the press opens no dialog and input stays enabled.
    GiveGold(49999);
    RebootButton().OnInteraction();
    EXPECT_EQ(OpenWarnings(), 0);
    EXPECT_TRUE(InputManager::Instance().IsEnabled());

    GiveGold(80000);
    RebootButton().OnInteraction();
    // An assertion that ends the test, because front() on an empty list below would be undefined.
    ASSERT_EQ(OpenWarnings(), 1);
    EXPECT_FALSE(InputManager::Instance().IsEnabled());
    Scene::Current().Root().GetAllInChildren<ModalWindow>().front()->Cancel();
    Step(30);
    EXPECT_EQ(Gold(), 80000);
    EXPECT_TRUE(InputManager::Instance().IsEnabled());
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());

    RebootButton().OnInteraction();
    Scene::Current().Root().GetAllInChildren<ModalWindow>().front()->Confirm();
    Step(30);
    // 80000 less the 50000 price; the cancelled attempt took nothing.
    EXPECT_EQ(Gold(), 30000);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<RebootState>());
    // The reboot state takes the input for the tree; the closing dialog must not take it away again.
    EXPECT_TRUE(InputManager::Instance().IsEnabled());
}

TEST_F(PrestigeWindowTest, ExactlyThePriceAffordsTheReboot) {
    const Money cost = RebootButton().Data().Cost;
    const GrandReopenButtonView& view = RebootButton().View();
    // The refused case must come first, since the affordable one leaves its dialog open for the
    // confirm after the loop.
    for (const auto& [gold, asked] : {std::pair{cost - 1, false}, std::pair{cost, true}}) {
        SCOPED_TRACE(gold);
        GiveGold(gold);
        EXPECT_EQ(RebootButton().Data().IsAffordable, asked);
        EXPECT_EQ(view.PriceColor(), asked ? view.AffordablePriceColor : view.UnaffordablePriceColor);
        RebootButton().OnInteraction();
        ASSERT_EQ(OpenWarnings(), asked ? 1 : 0);
    }
    Scene::Current().Root().GetAllInChildren<ModalWindow>().front()->Confirm();
    Step(30);
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<RebootState>());
}

TEST_F(PrestigeWindowTest, ThePreviewButtonWaitsForTheFirstReboot) {
    const SkillTreeButtonPresenter& preview = Window().SkillTreeButtonPresenterRef();
    EXPECT_FALSE(preview.Data().IsVisible);
    StatsManager::Instance().IncrementTotalRebootCount(1);
    // Raising the count is followed by the HUD's reboot reset before visibility is read again.
    HudManager::Instance().OnRebootReset();
    EXPECT_TRUE(preview.Data().IsVisible);
    EXPECT_TRUE(preview.View().Object().IsActiveSelf());
    Window().SkillTreeButtonPresenterRef().OnInteraction();
    EXPECT_TRUE(RebootManager::Instance().IsPanelActive());
    EXPECT_TRUE(RebootManager::Instance().IsPreviewing());
    // Previewing opens the panel without entering the reboot state, unlike a confirmed reboot.
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>() ||
                StateManager::Instance().IsCurrentState<TutorialState>());
}

} // namespace
} // namespace velmora
