/*
 * Drives the Poop shop window inside a launched game. The first fixture loads a save with six
 * machines and uses the window that the side hub owns. The second builds a window of its own to
 * test the way into the Mucko machine. The third edits the shop data so that one more machine
 * opens Spin All. Tests set the Poop balance, press through the presenters, and compare the
 * answers, the balance and the managers' state with what the views show. Saves, data and options
 * have to be in place before Launch.
 */
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/scroll_view.hpp"
#include "hud/poop_shop/poop_shop_window.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"
#include "progression/prestige/skill_effects.hpp"
#include "support/test_game.hpp"

#include <fstream>

namespace velmora {
namespace {

using testing::ElementsAre;

// From the shipped poop shop: a plunger sold once for 25, a duck of ten that needs a Cherry machine, an air freshener
// that needs a Clover machine.
constexpr int kPlunger = 1;
// This id also stands as plain text in the button id "poop.item.2".
constexpr int kDuck = 2;
constexpr int kFreshener = 5;

// A returning player on the open floor with three Cherry, two Bell and one Diamond machine: enough for the speed
// boost (5), not for the others (10, 15, 20).
class PoopShopWindowTest : public GameTest {
protected:
    PoopShopWindowTest() {
        // Has to come before Launch, so that the game starts from this save.
        UseSave("poop_shop");
        Launch();
        PopupManager::Instance().CloseActivePopup();
        StateManager::Instance().ChangeState<GameMainState>();
        HudManager::Instance().ChangeHudState(HudState::Normal);
        Step();
    }

    static SideHubPresenter& Hub() { return HudManager::Instance().SideHub(); }
    // Asks the hub for the window on each call. The cast is to a reference, so a window of another
    // type throws instead of giving a null pointer.
    static PoopShopWindowPresenter& Window() {
        return dynamic_cast<PoopShopWindowPresenter&>(*Hub().Window(WindowType::Poop));
    }
    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static Money Poop() { return Wallet().GetCurrencyAmount(CoinType::Poop); }
    // Adds the difference to the present balance, negative when going down, so the window sees an
    // ordinary balance change.
    static void SetPoop(Money amount) { Wallet().AddCurrency(CoinType::Poop, amount - Poop()); }
    static PoopShopManager& Shop() { return PoopShopManager::Instance(); }

    // Looks the row up afresh on each call, by its position in the data, so it stays right after a
    // purchase has rebuilt the rows. An unknown id gives the position past the end, which at()
    // rejects if there are no more presenters than rows.
    static PoopItemPresenter& Row(int id) {
        const auto& rows = Window().Data().PoopItems;
        const auto place = std::ranges::find(rows, id, &PoopItemData::Id) - rows.begin();
        return *Window().PoopItemPresenters().at(static_cast<std::size_t>(place));
    }
    static BoosterUnlockItemPresenter& Booster(ActiveSkillType skill) { return Window().UnlockItem(skill); }

    // Every answer to a press, in order, from the rows and the boosters.
    void ListenToAnswers() {
        // Generic because rows and boosters have different view types that share the same four
        // signals. All of them write to one list, so a test also sees an answer from a view it did
        // not press. Call it once per test: a second call would record each answer twice.
        const auto hear = [this](auto& view) {
            view.Listen(view.OnLockedClick, [this] { Heard.push_back("locked"); });
            view.Listen(view.OnInsufficientFundsClick, [this] { Heard.push_back("funds"); });
            view.Listen(view.OnMaxStackClick, [this] { Heard.push_back("max"); });
            view.Listen(view.OnSuccessfulPurchase, [this] { Heard.push_back("bought"); });
        };
        for (const auto& row : Window().PoopItemPresenters())
            hear(row->View());
        for (const ActiveSkillType skill : kActiveSkills)
            hear(Booster(skill).View());
    }

    static std::vector<std::string> StackKeys() {
        std::vector<std::string> keys;
        for (const DescriptionFieldData& field : HudManager::Instance().Descriptions().Data().Descriptions)
            keys.push_back(field.FieldKey);
        return keys;
    }

    std::vector<std::string> Heard;
};

TEST_F(PoopShopWindowTest, ListsEveryTrophyInTheShopsOrderWithItsPriceStockAndLock) {
    const auto& rows = Window().Data().PoopItems;
    ASSERT_EQ(rows.size(), Shop().GetItems().size());
    for (std::size_t index = 0; index < rows.size(); ++index)
        EXPECT_EQ(rows[index].Id, Shop().GetItems()[index].DatabaseID);
    EXPECT_FALSE(Row(kDuck).Data().IsLocked);
    // The save has Cherry machines but no Clover one, which opens the duck and keeps the air
    // freshener locked.
    EXPECT_TRUE(Row(kFreshener).Data().IsLocked);
    EXPECT_EQ(Row(kPlunger).View().PriceText(), "<sprite name=Poop_Icon> 25");
    // A trophy sold once shows no count.
    EXPECT_EQ(Row(kPlunger).View().StackText(), "");
    EXPECT_EQ(Row(kDuck).View().StackText(), "0/10");
    EXPECT_EQ(Row(kDuck).View().BuyButton()->Id(), "poop.item.2");
    EXPECT_TRUE(Hub().TabButton(WindowType::Poop).View().Object().IsActiveSelf());
}

TEST_F(PoopShopWindowTest, ABuyPaysPoopAndRebuildsTheRowsWithTheNextPriceAndStock) {
    const Money duck = Row(kDuck).Data().SellPrice;
    // Exactly the price, so the purchase also shows that equality is enough, and the wallet must
    // end at zero.
    SetPoop(duck);
    ListenToAnswers();
    Row(kDuck).OnClicked();
    EXPECT_THAT(Heard, ElementsAre("bought"));
    EXPECT_EQ(Poop(), 0);
    EXPECT_EQ(Shop().GetPoopShopItemStock(kDuck), 1);
    EXPECT_EQ(Row(kDuck).View().StackText(), "1/10");
    // The argument is the number already owned: with one duck in stock the row has to show the
    // price of the second, which is higher than the first.
    EXPECT_EQ(Row(kDuck).Data().SellPrice, Shop().GetItemDataByID(kDuck)->GetSellPrice(1));
    EXPECT_GT(Row(kDuck).Data().SellPrice, duck);
    EXPECT_FALSE(Row(kDuck).Data().IsAffordable);
}

TEST_F(PoopShopWindowTest, RefusesWhileLockedThenAtTheMaximumThenWithoutThePoopAndChargesNothing) {
    SetPoop(1000);
    // The plunger is sold only once, so this purchase puts it at its maximum. It happens before
    // the listeners are attached and stays out of the recorded answers.
    Row(kPlunger).OnClicked();
    ASSERT_EQ(Shop().GetPoopShopItemStock(kPlunger), 1);
    ListenToAnswers();
    struct Case {
        int id;
        Money poop;
        const char* answer;
    };
    // The air freshener answers "locked" with 100000 Poop and with none, so here the lock is
    // checked before the money. The item window does it the other way round and answers "funds"
    // for a locked item the player cannot pay for.
    for (const Case& test : {Case{kFreshener, 100000, "locked"}, Case{kFreshener, 0, "locked"},
                             Case{kPlunger, 100000, "max"}, Case{kDuck, 1, "funds"}}) {
        Heard.clear();
        SetPoop(test.poop);
        const int stock = Shop().GetPoopShopItemStock(test.id);
        Row(test.id).OnClicked();
        EXPECT_THAT(Heard, ElementsAre(test.answer)) << test.id << " with " << test.poop;
        EXPECT_EQ(Poop(), test.poop) << test.id;
        EXPECT_EQ(Shop().GetPoopShopItemStock(test.id), stock) << test.id;
    }
    // The Poop shop has its own wording for a full stack; the item window shows "MAXED" there.
    EXPECT_EQ(Row(kPlunger).View().PriceText(), "ALREADY OWNED");
    EXPECT_EQ(Row(kPlunger).View().PriceColor(), ShopLook::Current().NotAffordable());
}

TEST_F(PoopShopWindowTest, ABoosterOpensWithTheMachinesItNeedsAndIsBoughtOnceForTheBoosterBar) {
    // Three, two and one machines make six. That covers the speed boost's five and falls short of
    // the ten, fifteen and twenty the others ask for.
    EXPECT_FALSE(Booster(ActiveSkillType::SpeedBoost).Data().IsLocked);
    for (const ActiveSkillType skill :
         {ActiveSkillType::JackpotFrenzy, ActiveSkillType::DoubleBet, ActiveSkillType::SpinAll})
        EXPECT_TRUE(Booster(skill).Data().IsLocked) << EnumName(skill);
    // Declared before the subscription, so it is destroyed after it and the callback never writes
    // to a list that is gone.
    std::vector<std::pair<ActiveSkillType, bool>> announced;
    const Subscription heard = Shop().OnLockStateChanged.Subscribe(
        [&](ActiveSkillType skill, bool unlocked) { announced.emplace_back(skill, unlocked); });

    ListenToAnswers();
    SetPoop(100000);
    // The booster asks for fifteen machines and there are six, so even 100000 Poop buys nothing
    // and the balance stays whole.
    Booster(ActiveSkillType::JackpotFrenzy).OnClicked();
    EXPECT_EQ(Poop(), 100000);
    // Exactly the price is enough.
    SetPoop(Shop().GetSkillSettings(ActiveSkillType::SpeedBoost).UnlockPrice);
    Booster(ActiveSkillType::SpeedBoost).OnClicked();
    EXPECT_EQ(Poop(), 0);
    EXPECT_TRUE(Shop().IsSkillUnlocked(ActiveSkillType::SpeedBoost));
    // A single entry shows two things: the refused press on the locked booster announced nothing,
    // and the purchase announced itself just once.
    EXPECT_THAT(announced, ElementsAre(std::pair{ActiveSkillType::SpeedBoost, true}));
    EXPECT_EQ(Booster(ActiveSkillType::SpeedBoost).View().PriceText(), "ALREADY OWNED");

    SetPoop(500);
    // Owned now, so the press answers "max" and takes no Poop, although 500 would cover the price.
    Booster(ActiveSkillType::SpeedBoost).OnClicked();
    EXPECT_THAT(Heard, ElementsAre("locked", "bought", "max"));
    EXPECT_EQ(Poop(), 500);
    // Owned, its price still follows the balance.
    EXPECT_EQ(Booster(ActiveSkillType::SpeedBoost).View().PriceColor(), ShopLook::Current().Affordable());
    SetPoop(0);
    EXPECT_EQ(Booster(ActiveSkillType::SpeedBoost).View().PriceColor(), ShopLook::Current().NotAffordable());
    SetPoop(Shop().GetSkillSettings(ActiveSkillType::SpeedBoost).UnlockPrice);
    EXPECT_EQ(Booster(ActiveSkillType::SpeedBoost).View().PriceColor(), ShopLook::Current().Affordable());
}

// The skill tree can unlock a booster while the shop is up; the shop must not sell it a second time.
TEST_F(PoopShopWindowTest, ABoosterTheSkillTreeUnlockedShowsAsOwnedAndRefusesPayment) {
    ASSERT_FALSE(Booster(ActiveSkillType::SpeedBoost).Data().IsPurchased);
    UnlockBoosterEffect effect;
    // The skill tree has its own booster type. Its FastForward is the shop's SpeedBoost, as the
    // checks below show.
    effect.MuckoBoosterType = MuckoBoosterType::FastForward;
    effect.ApplyEffect();

    // Read without a Step in between: the window has to follow the shop's unlock at once, or a
    // press in the same frame could still charge the player.
    EXPECT_TRUE(Booster(ActiveSkillType::SpeedBoost).Data().IsPurchased);
    EXPECT_EQ(Booster(ActiveSkillType::SpeedBoost).View().PriceText(), "ALREADY OWNED");
    SetPoop(1000);
    ListenToAnswers();
    Booster(ActiveSkillType::SpeedBoost).OnClicked();
    EXPECT_THAT(Heard, ElementsAre("max"));
    EXPECT_EQ(Poop(), 1000);
}

TEST_F(PoopShopWindowTest, ALockedBoostersCardNamesItsMachinesAndSpinAllsInfoButtonTogglesAlone) {
    DescriptionHubPresenter& hub = HudManager::Instance().Descriptions();
    // A locked booster's card carries the machine count it needs as the text argument "value",
    // fifteen here.
    Booster(ActiveSkillType::JackpotFrenzy).OnHovered();
    ASSERT_FALSE(hub.Data().Descriptions.empty());
    EXPECT_EQ(hub.Data().Descriptions.front().Description.Args.ValueOr("value"), "15");
    Booster(ActiveSkillType::JackpotFrenzy).OnHoverEnded();
    EXPECT_THAT(StackKeys(), ElementsAre());

    // Inserted before the first press, which replaces the whole stack, so the second press leaves
    // it empty. In the item window test the foreign card goes in between the presses and therefore
    // survives.
    hub.InsertDescriptionAt({"Elsewhere", {}, {}});
    BoosterUnlockItemPresenter& spinAll = Booster(ActiveSkillType::SpinAll);
    spinAll.InfoButtonClicked();
    EXPECT_THAT(StackKeys(), ElementsAre("Booster.spin_all.Locked"));
    EXPECT_EQ(hub.Data().Descriptions.front().Description.Args.ValueOr("value"), "20");
    spinAll.InfoButtonClicked();
    EXPECT_THAT(StackKeys(), ElementsAre());
    // Closing the window takes the card away and resets the toggle, so that the next press shows it again.
    spinAll.InfoButtonClicked();
    Window().SetActivation(false);
    EXPECT_THAT(StackKeys(), ElementsAre());
    spinAll.InfoButtonClicked();
    EXPECT_THAT(StackKeys(), ElementsAre("Booster.spin_all.Locked"));
    // Switches the card off again, so that the loop below starts with nothing shown.
    spinAll.InfoButtonClicked();

    // Every booster's toggle is reset by the close, not only Spin All's: else the first press after coming back
    // would only switch the stale toggle off.
    for (ActiveSkillType skill :
         {ActiveSkillType::JackpotFrenzy, ActiveSkillType::DoubleBet, ActiveSkillType::SpeedBoost}) {
        // The window is closed at this point, by the step above or by the previous pass, so each
        // pass has to open it first.
        Window().SetActivation(true);
        Booster(skill).InfoButtonClicked();
        ASSERT_TRUE(Booster(skill).IsInfoShown());
        Window().SetActivation(false);
        EXPECT_FALSE(Booster(skill).IsInfoShown());
        Booster(skill).InfoButtonClicked();
        EXPECT_TRUE(Booster(skill).IsInfoShown());
        // Leaves the toggle off, so that one booster's card does not carry over into the next
        // pass.
        Booster(skill).InfoButtonClicked();
    }
}

TEST_F(PoopShopWindowTest, TheTabsDotFollowsTheTrophiesAndAnUnlockedMuckoMachine) {
    // Opens another tab's window, so that the Poop tab is watched from outside.
    Hub().SetOpenWindow(WindowType::Items, false);
    SetPoop(0);
    EXPECT_FALSE(Window().HasOffer());
    EXPECT_FALSE(Hub().TabButton(WindowType::Poop).Data().IsThereNewNotification);
    // 25 is the plunger's price, so at least one trophy is on offer from here on.
    SetPoop(25);
    EXPECT_TRUE(Window().HasOffer());
    EXPECT_TRUE(Hub().TabButton(WindowType::Poop).Data().IsThereNewNotification);

    // With every trophy out of reach, a Mucko spin still lights it, once the machine is open.
    SetPoop(1);
    EXPECT_FALSE(Hub().TabButton(WindowType::Poop).Data().IsThereNewNotification);
    MuckoMachineManager::Instance().SetMachineUnlocked();
    // The lower bound of one keeps some Poop in the wallet whatever the spin costs. Money is named
    // explicitly because std::max needs both arguments to have the same type.
    SetPoop(std::max<Money>(MuckoMachineManager::Instance().GetSpinPrice(), 1));
    EXPECT_TRUE(Hub().TabButton(WindowType::Poop).Data().IsThereNewNotification);
}

TEST_F(PoopShopWindowTest, RebuildsLeaveThePlayersScrollingAloneWhileTheLessonHoldsTheListAtTheTop) {
    Hub().OpenPanel();
    Hub().SetOpenWindow(WindowType::Poop, true);
    // Gives the panel time to open and lay out its list; the scroll range is read only afterwards.
    Run(0.5f);
    ui::ScrollView& scroll = Window().View().Scroll();
    // Without a range to scroll, top and bottom would be the same offset and the comparisons below
    // would prove nothing.
    ASSERT_GT(scroll.MaxOffset(), 0.f);
    scroll.ScrollTo(scroll.MaxOffset());
    SetPoop(1000);
    // The purchase rebuilds the rows, and that must not move the list from the bottom, where the
    // player left it.
    Row(kDuck).OnClicked();
    EXPECT_FLOAT_EQ(scroll.Offset(), scroll.MaxOffset());

    Window().SetLocknessForScroll(true, 1.f);
    // Locking jumps to the top at once. The wheel turn and the half second after it show that the
    // list is also held there.
    EXPECT_FLOAT_EQ(scroll.Offset(), 0.f);
    scroll.Wheel(-3.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(scroll.Offset(), 0.f);
    Window().SetLocknessForScroll(false, 1.f);
    EXPECT_TRUE(scroll.Scrollable);
}

TEST_F(PoopShopWindowTest, AFullResetLocksEveryBoosterAgainAndARebootLeavesThemBe) {
    // Despite the name, true means unlocked: the booster counts as purchased right after, although
    // the floor has far fewer than its twenty machines.
    Shop().SetSkillLockStatus(ActiveSkillType::SpinAll, true);
    ASSERT_TRUE(Booster(ActiveSkillType::SpinAll).Data().IsPurchased);
    // A reboot keeps both kinds of state: the purchase of Spin All and the speed boost that its
    // machine count has opened.
    Window().OnRebootReset();
    EXPECT_TRUE(Booster(ActiveSkillType::SpinAll).Data().IsPurchased);
    EXPECT_FALSE(Booster(ActiveSkillType::SpeedBoost).Data().IsLocked);

    // The shop forgets its purchases first and the window resets after it. Afterwards even the
    // speed boost is locked, which had been open from the start.
    Shop().ResetEntity();
    Window().ResetEntity();
    for (const ActiveSkillType skill : kActiveSkills) {
        EXPECT_TRUE(Booster(skill).Data().IsLocked) << EnumName(skill);
        EXPECT_FALSE(Booster(skill).Data().IsPurchased) << EnumName(skill);
    }
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// A Poop window of its own over a game on the main floor, for the door into the Mucko machine.
class PoopMuckoDoorTest : public GameTest {
protected:
    PoopMuckoDoorTest() {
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
        // Built only after the launch, on a frame of its own beside the HUD. The optional lets the
        // member exist before there is a frame to build it on.
        Window.emplace(frame);
    }

    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static MuckoMachineManager& Machine() { return MuckoMachineManager::Instance(); }
    static TutorialManager& Tutorials() { return TutorialManager::Instance(); }
    static bool InMachine() { return StateManager::Instance().IsCurrentState<MuckoMachineState>(); }
    // A requested panel can be loading, showing or waiting in the queue. Checking all three makes
    // the answer independent of how far the request has got.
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

TEST_F(PoopMuckoDoorTest, TheMachineButtonKeepsOutUntilTheMachineIsUnlockedAndThenLetsInWithoutPoop) {
    int refused = 0;
    Subscription heard = Window->MuckoMachineButton().View().OnLockClicked.Subscribe([&refused] { ++refused; });
    Window->SetActivation(true);
    EXPECT_TRUE(Window->MuckoMachineButton().Data().IsLocked);
    Window->MuckoMachineButton().OnClicked();
    EXPECT_FALSE(InMachine());
    EXPECT_EQ(refused, 1);

    // Unlocking while the window stays open changes nothing until it is opened again.
    Machine().SetMachineUnlocked();
    // The machine is unlocked by now, but the button still holds the state read at the last
    // opening, so this press counts as the second refusal.
    Window->MuckoMachineButton().OnClicked();
    EXPECT_FALSE(InMachine());
    SetPoop(0);
    // Closing and opening again makes the button read the lock anew.
    Window->SetActivation(false);
    Window->SetActivation(true);
    EXPECT_FALSE(Window->MuckoMachineButton().Data().IsLocked);
    Window->MuckoMachineButton().OnClicked();
    EXPECT_TRUE(InMachine());
    // Still two: the press that went in did not signal a refusal as well.
    EXPECT_EQ(refused, 2);
}

TEST_F(PoopMuckoDoorTest, OpeningTheWindowAsksForTheMachineLessonOnlyWhenASpinIsWithinReach) {
    Machine().SetMachineUnlocked();
    const Money price = Machine().GetSpinPrice();
    // A spin that costs nothing would make price - 1 negative, and there would be no balance out
    // of reach to test with.
    ASSERT_GT(price, 0);
    SetPoop(price - 1);
    Window->SetActivation(true);
    EXPECT_FALSE(TutorialAsked());

    Window->SetActivation(false);
    // Exactly the price counts as within reach. The window is closed meanwhile, and the lesson is
    // asked for when it opens.
    SetPoop(price);
    Window->SetActivation(true);
    EXPECT_TRUE(TutorialAsked());
}

TEST_F(PoopMuckoDoorTest, ALockedMachineOrALessonAlreadyDoneAsksForNoLesson) {
    // The balance stays the same throughout, so the two halves differ only in what holds the
    // lesson back: first the lock, then the completed flag.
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

namespace velmora {
namespace {

// Spin all asks for seven machines here, one more than the save stands on the floor.
class SpinAllUnlockTest : public GameTest {
protected:
    SpinAllUnlockTest() {
        std::ifstream shipped(_assets.Path() / "data/poop_shop.json");
        // The empty braces stand for the end-of-stream iterator, so the whole file is read in one
        // go.
        std::string text{std::istreambuf_iterator<char>(shipped), {}};
        const std::string twenty = R"("RequiredMachineCount": 20)";
        // Replaces the first match only. If the data no longer has this exact text, find returns
        // npos and replace throws, so the fixture fails at once instead of testing with the count
        // of twenty.
        text.replace(text.find(twenty), twenty.size(), R"("RequiredMachineCount": 7)");
        _assets.Write("data/poop_shop.json", text);
        // The overlay has to be written and chosen before Launch; shop data read earlier would
        // still hold the old count.
        Options.Core.AssetsFolder = _assets.Path();
        UseSave("poop_shop");
        Launch();
        PopupManager::Instance().CloseActivePopup();
        StateManager::Instance().ChangeState<GameMainState>();
        HudManager::Instance().ChangeHudState(HudState::Normal);
        Step();
    }

    static BoosterUnlockItemPresenter& SpinAll() {
        return dynamic_cast<PoopShopWindowPresenter&>(*HudManager::Instance().SideHub().Window(WindowType::Poop))
            .SpinAllUnlockItemPresenter();
    }
    static bool LessonAsked() {
        const TutorialManager& tutorials = TutorialManager::Instance();
        constexpr std::string_view kLesson = "BoosterIntroductionTutorialPanel";
        return tutorials.IsLoading(kLesson) || tutorials.ActivePanelName() == kLesson ||
               std::ranges::count(tutorials.QueuedPanelNames(), kLesson) > 0;
    }

private:
    // A member, so that the edited assets last as long as the fixture that runs on them.
    AssetsOverlay _assets;
};

TEST_F(SpinAllUnlockTest, TheMachineThatReachesTheCountOpensSpinAllAtOnceAndIntroducesTheBoosters) {
    ASSERT_TRUE(SpinAll().Data().IsLocked);
    // Six machines already open the speed boost, yet no lesson has been asked for, so that booster
    // alone does not set it off.
    EXPECT_FALSE(LessonAsked());
    // This is the seventh machine. The lock and the lesson are checked with no Step in between, so
    // both have to follow from the spawn itself.
    ItemsManager::Instance().SpawnItemByID(1, 1);
    EXPECT_FALSE(SpinAll().Data().IsLocked);
    EXPECT_TRUE(LessonAsked());
}

} // namespace
} // namespace velmora
