/*
 * Drives a slot machine panel through its presenter and through clicks on its buttons, then reads
 * the outcome from the view, the wallet, the statistics and the machine. The fixture builds its
 * own view under the current scene's root, while the machine, wallet and statistics are the
 * running game's shared instances. Data flows from row and bet structs through the presenter's
 * update calls into label texts and active flags. Where a test changes the balance, it refreshes
 * the spin price before it reads the cost label or clicks spin.
 */
#include "progression/mucko/panel/mucko_machine_panel.hpp"

#include "economy/currency/currency_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/build.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using enum MuckoMachineBetType;

// A panel of its own over a started game; its buttons reach the game's machine.
class MuckoPanelTest : public GameTest {
protected:
    // The steps depend on each other: the view is built under the scene that is current after the
    // launch, and the presenter is bound to the built view.
    MuckoPanelTest() {
        Launch();
        View = MuckoMachinePanelView::Build(Scene::Current().Root());
        Panel.emplace(std::make_shared<Model<MuckoMachinePanelData>>(), *View);
        View->Show();
    }

    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static MuckoMachineManager& Machine() { return MuckoMachineManager::Instance(); }
    Money Poop() const { return Wallet().GetCurrencyAmount(CoinType::Poop); }

    // Compared as one value, so a step that shows the right button but leaves another visible
    // fails too.
    struct Shown {
        bool Hub;
        bool Stop;
        bool Continue;
        bool operator==(const Shown&) const = default;
    };
    Shown Buttons() const {
        return {View->MainButtonsHub().IsActive(), View->StopSpinButton().IsActive(),
                View->ContinueButton().IsActive()};
    }

    Handle<MuckoMachinePanelView> View;
    // Optional because it needs the built view, which exists only once the constructor body runs.
    // Declared after View, so it is destroyed first.
    std::optional<MuckoMachinePanelPresenter> Panel;
};

TEST_F(MuckoPanelTest, EachStepShowsOnlyItsButtons) {
    // The steps run on one panel in this order, so each starts from what the one before left:
    // ShowMainButtonsHub, for example, has to hide the continue button again.
    const struct {
        void (MuckoMachinePanelPresenter::*Step)();
        Shown Expected;
    } steps[] = {
        {&MuckoMachinePanelPresenter::ShowStopSpinButton, {false, true, false}},
        {&MuckoMachinePanelPresenter::HideAllButtons, {false, false, false}},
        {&MuckoMachinePanelPresenter::ShowContinueButton, {false, false, true}},
        {&MuckoMachinePanelPresenter::ShowMainButtonsHub, {true, false, false}},
    };
    for (const auto& [step, expected] : steps) {
        ((*Panel).*step)();
        EXPECT_EQ(Buttons(), expected);
    }
    Panel->ShowRewardPanel();
    EXPECT_TRUE(View->RewardPanel().IsActive());
    EXPECT_FALSE(View->PayoutInfoPanel().IsActive());
    // The two info panels exclude each other, so this call must also hide the reward panel shown
    // above.
    Panel->ShowPayoutInfoPanel();
    EXPECT_FALSE(View->RewardPanel().IsActive());
    EXPECT_TRUE(View->PayoutInfoPanel().IsActive());
}

TEST_F(MuckoPanelTest, TheSpinButtonTakesAStakeOfExactlyItsBalanceAndRefusesOneBelow) {
    Panel->RefreshSpinPrice();
    const Money price = Machine().GetSpinPrice();
    ASSERT_GT(price, 0);
    SpinButtonPresenter& spin = Panel->MainButtonsHub().SpinButton();
    EXPECT_EQ(spin.Data().Cost, price);

    // The added amount may be negative; it brings any balance to one below the price. With a price
    // of 50 and a balance of 200 it adds -151, which leaves 49.
    Wallet().AddCurrency(CoinType::Poop, price - 1 - Poop());
    int refused = 0;
    Subscription heard = Machine().OnInsufficientFunds.Subscribe([&refused] { ++refused; });
    Panel->RefreshSpinPrice();
    EXPECT_EQ(spin.View().CostLabel().Style().Fill, ui::Theme::Current().GetColor("red"));
    spin.Click();
    EXPECT_EQ(Poop(), price - 1);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(Machine().IsMachineSpinning());

    // One more coin makes the balance equal to the price, and that must be enough: the label loses
    // its red and the spin leaves exactly 0.
    Wallet().AddCurrency(CoinType::Poop, 1);
    Panel->RefreshSpinPrice();
    EXPECT_EQ(spin.View().CostLabel().Style().Fill, ui::Theme::Current().GetColor("cream"));
    // The statistic is compared as a difference, so the test does not depend on its starting
    // value.
    const Money betsBefore = StatsManager::Instance().StatsData().TotalMuckoMachineBetAmount.Value();
    spin.Click();
    EXPECT_EQ(Poop(), 0);
    EXPECT_EQ(StatsManager::Instance().StatsData().TotalMuckoMachineBetAmount.Value(), betsBefore + price);
    EXPECT_TRUE(Machine().IsMachineSpinning());
    EXPECT_EQ(refused, 1);
}

TEST_F(MuckoPanelTest, APayoutListReusesItsRowsAndHidesWhatItNoLongerNeeds) {
    const auto row = [](std::string icon, std::initializer_list<std::pair<int, std::string>> entries) {
        PayoutInfoRowData data{std::move(icon), false, {}};
        for (const auto& [count, text] : entries)
            data.PayoutInfoByMatchCount[count] = text;
        return data;
    };
    Panel->UpdatePayoutsPanel({row("icons/Symbol_Chips", {{3, "+250"}, {5, "+1.2K"}}),
                               row("icons/Symbol_Poop", {{3, "+4"}}), row("icons/Symbol_RAM", {{3, "+1"}})});
    // Held by reference, so the checks after later updates see the current list; the handle below
    // keeps the first row's identity for comparison.
    const auto& rows = View->PayoutInfoPanel().PayoutInfoRowViews();
    ASSERT_EQ(rows.size(), 3u);
    const Handle<PayoutInfoRowView> first = rows[0];

    Panel->UpdatePayoutsPanel({row("icons/Symbol_Roll", {{3, "+600"}})});
    // The list keeps its three views when one row is needed, and the surplus ones are only made
    // inactive.
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Get(), first.Get());
    EXPECT_TRUE(rows[0]->IsActive());
    EXPECT_FALSE(rows[1]->IsActive());
    EXPECT_FALSE(rows[2]->IsActive());
    // Its second match entry is hidden too, not left showing the old "+1.2K".
    const auto& entries = rows[0]->InfoRowContentViews();
    EXPECT_TRUE(entries[0]->IsActive());
    EXPECT_EQ(entries[0]->PayoutLabel().Text(), "+600");
    EXPECT_FALSE(entries[1]->IsActive());

    // Growing from one row to two wakes the second view and leaves the third hidden. That row had
    // a single entry before and now shows two.
    Panel->UpdatePayoutsPanel({row("icons/Symbol_Chips", {{3, "a"}}), row("icons/Symbol_Poop", {{3, "b"}, {10, "c"}})});
    EXPECT_TRUE(rows[1]->IsActive());
    EXPECT_FALSE(rows[2]->IsActive());
    EXPECT_EQ(rows[1]->InfoRowContentViews()[1]->MatchCountLabel().Text(), "X10");
    EXPECT_EQ(rows[1]->InfoRowContentViews()[1]->PayoutLabel().Text(), "c");
}

TEST_F(MuckoPanelTest, ARewardRowWithoutALineShowsAnEmptyLineAndFewerRowsHideTheRest) {
    Panel->UpdateRewardsPanel({{"icons/Gold_Icon", "+250", "X3 Chips"}, {"icons/Poop_Icon", "+4", ""}});
    const auto& rows = View->RewardPanel().RewardInfoFields();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->LineLabel().Text(), "X3 Chips");
    EXPECT_EQ(rows[1]->AmountLabel().Text(), "+4");
    EXPECT_EQ(rows[1]->LineLabel().Text(), "");
    // The row still holds "X3 Chips" from the first update, so an empty line has to overwrite the
    // label, not skip it.
    Panel->UpdateRewardsPanel({{"icons/Gold_Icon", "+9", {}}});
    EXPECT_TRUE(rows[0]->IsActive());
    EXPECT_EQ(rows[0]->LineLabel().Text(), "");
    EXPECT_FALSE(rows[1]->IsActive());
}

TEST_F(MuckoPanelTest, ABetOptionPicksItsBetButNotWhileTheReelsTurn) {
    BetOptionHubData bets;
    for (MuckoMachineBetType bet : kMuckoBets)
        bets.BetOptions.push_back({bet, bet == BetOption_1, Machine().GetBetPrice(bet)});
    Panel->UpdateBets(bets);
    const auto& options = View->BetOptionHub().BetOptionViews();
    ASSERT_EQ(options.size(), 4u);
    // Ids count from zero while bet names count from one: index 2 is "mucko.bet.2" and selects
    // BetOption_3.
    EXPECT_EQ(options[2]->GetButton().Id(), "mucko.bet.2");
    options[2]->GetButton().OnClick();
    EXPECT_EQ(Machine().CurrentData().SelectedBetType, BetOption_3);

    Wallet().AddCurrency(CoinType::Poop, 1000);
    Panel->RefreshSpinPrice();
    Panel->MainButtonsHub().SpinButton().Click();
    // Without a running spin the click below would change the bet, so the test stops here if the
    // spin did not start.
    ASSERT_TRUE(Machine().IsMachineSpinning());
    options[0]->GetButton().OnClick();
    EXPECT_EQ(Machine().CurrentData().SelectedBetType, BetOption_3);
}

TEST_F(MuckoPanelTest, AWinsHeadlineGrowsWithTheCellsItCovers) {
    // The pairs 4 and 5, and 9 and 10, sit on either side of a change of headline.
    const struct {
        int Cells;
        const char* Title;
    } cases[] = {{3, "WIN!"}, {4, "WIN!"}, {5, "BIG WIN!"}, {9, "BIG WIN!"}, {10, "HUGE WIN!"}, {15, "ROYAL FLUSH!"}};
    for (const auto& [cells, title] : cases) {
        // Raised directly with a cell count, so no spin is needed to reach the rare sizes.
        Machine().OnMatchAppeared(cells);
        EXPECT_EQ(View->RewardPanel().Title().Text(), title) << cells;
    }
}

} // namespace
} // namespace velmora
