#include "hud/poop_shop/poop_shop_window.hpp"

#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/build.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// A Poop window of its own over a game on the main floor.
class PoopShopWindowTest : public GameTest {
protected:
    PoopShopWindowTest() {
        // Past the welcome, so that the HUD is up and a lesson may open.
        Data.Write("local/Tutorial.json",
                   R"({"TutorialManager:0":{"TutorialCore":{"WelcomeTutorialCompleted":true}}})");
        Launch();
        StateManager::Instance().ChangeState<GameMainState>();
        HudManager::Instance().ChangeHudState(HudState::Normal);
        Step(2);
        ui::Canvas& canvas = ui::Canvas::Create("PoopWindowTest");
        SceneObject& frame = canvas.Object().AddChild("Frame");
        frame.Add<ui::Box>().SetSize({900.f, 800.f});
        Window.emplace(frame);
    }

    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static MuckoMachineManager& Machine() { return MuckoMachineManager::Instance(); }
    static TutorialManager& Tutorials() { return TutorialManager::Instance(); }
    static bool InMachine() { return StateManager::Instance().IsCurrentState<MuckoMachineState>(); }
    static bool TutorialAsked() {
        return Tutorials().IsLoading("MuckoMachineTutorialPanel") ||
               Tutorials().ActivePanelName() == "MuckoMachineTutorialPanel" ||
               std::ranges::count(Tutorials().QueuedPanelNames(), "MuckoMachineTutorialPanel") > 0;
    }
    void SetPoop(Money amount) {
        Wallet().AddCurrency(CoinType::Poop, amount - Wallet().GetCurrencyAmount(CoinType::Poop));
    }

    std::optional<PoopShopWindowPresenter> Window;
};

TEST_F(PoopShopWindowTest, TheMachineButtonKeepsOutUntilTheMachineIsUnlockedAndThenLetsInWithoutPoop) {
    int refused = 0;
    Subscription heard = Window->MuckoMachineButton().View().OnLockClicked.Subscribe([&refused] { ++refused; });
    Window->SetActivation(true);
    EXPECT_TRUE(Window->MuckoMachineButton().Data().IsLocked);
    Window->MuckoMachineButton().OnClicked();
    EXPECT_FALSE(InMachine());
    EXPECT_EQ(refused, 1);

    // Unlocking while the window stays open changes nothing until it is opened again.
    Machine().SetMachineUnlocked();
    Window->MuckoMachineButton().OnClicked();
    EXPECT_FALSE(InMachine());
    SetPoop(0);
    Window->SetActivation(false);
    Window->SetActivation(true);
    EXPECT_FALSE(Window->MuckoMachineButton().Data().IsLocked);
    Window->MuckoMachineButton().OnClicked();
    EXPECT_TRUE(InMachine());
    EXPECT_EQ(refused, 2);
}

TEST_F(PoopShopWindowTest, OpeningTheWindowAsksForTheMachineLessonOnlyWhenASpinIsWithinReach) {
    Machine().SetMachineUnlocked();
    const Money price = Machine().GetSpinPrice();
    ASSERT_GT(price, 0);
    SetPoop(price - 1);
    Window->SetActivation(true);
    EXPECT_FALSE(TutorialAsked());

    Window->SetActivation(false);
    SetPoop(price);
    Window->SetActivation(true);
    EXPECT_TRUE(TutorialAsked());
}

TEST_F(PoopShopWindowTest, ALockedMachineOrALessonAlreadyDoneAsksForNoLesson) {
    SetPoop(1000);
    Window->SetActivation(true);
    EXPECT_FALSE(TutorialAsked());
    Window->SetActivation(false);
    Machine().SetMachineUnlocked();
    Tutorials().SetMuckoMachineTutorialCompleted();
    Window->SetActivation(true);
    EXPECT_FALSE(TutorialAsked());
}

} // namespace
} // namespace velmora
