/*
 * Runs the upgrades window's presenter against the live upgrades, items, currency, HUD and
 * tutorial managers, on a canvas built for the test. The fixture hands the upgrades manager the
 * addresses of four upgrades it owns, then activates the presenter. Tests press buttons or change
 * a manager directly, and read the result from the presenters' data, the views' texts and the
 * HUD's description stack. A purchase can reorder the list, so a button is picked either by its
 * place or by its upgrade id, and after a reorder the two lead to different upgrades.
 */
#include "core/save/local_data_service.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_types.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/items/shop_row.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/upgrades/upgrades_window.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Makes an upgrade whose price and texts can be foretold from the arguments: id 102 gets the field
// key "Effect102", which StackKeys later reads back. Group, traits and value range are left to the
// fixture, since they differ between the upgrade kinds.
template <class Kind>
Kind Upgrade(int id, int sortIndex, Money price, int maxStack = 3) {
    Kind upgrade;
    upgrade.DatabaseID = id;
    upgrade.SortIndex = sortIndex;
    upgrade.MaxStackSize = maxStack;
    upgrade.UpgradeName = "Upgrade.Cherry.Payout";
    upgrade.Icon = "upgrades/cherry_payout";
    // The same price at every level, neither rounded nor scaled.
    for (int level = 0; level <= maxStack; ++level)
        upgrade.OverriddenPrices.push_back({level, price});
    // The "kept" argument lets a test see that arguments already in the entry survive when the
    // value and machine name are added.
    upgrade.DescriptionFields = {{fmt::format("Effect{}", id),
                                  {"Upgrade.Field.Effect", {}},
                                  {"Upgrade.Cherry.Payout.Description", {{"kept", "yes"}}}}};
    return upgrade;
}

// Three groups: two Cherry upgrades (sort 5 and 2), a Gambler one that needs an item, and a Cursor one listed first.
class UpgradesWindowTest : public GameTest {
protected:
    // The upgrades get their groups and traits before SetUpgrades passes them on, and the view
    // exists before the presenter that takes it by reference. The refresh listener is attached
    // ahead of the activation, so a test that counts refreshes sets the counter to zero first.
    UpgradesWindowTest() {
        late.UpgradeGroupType = UpgradeGroupType::CherryMachine;
        early.UpgradeGroupType = UpgradeGroupType::CherryMachine;
        early.TargetSlotMachineID = MachineId(SlotMachineType::Cherry);
        // At level 0 the card's value argument is this base value, shown as "2".
        early.BaseValue = 2.f;
        early.MaxValue = 8.f;
        early.ValueCurve = Curve();
        // The player does not hold item 77 at the start, so this upgrade, and with it the whole
        // Gambler group, begins locked.
        gambler.Traits.Read(
            DataNode::Parse(R"({"ItemDependencyTrait": {"DependentItemIds": [77]}})", "test", DataDialect::Content));
        Await(ItemsManager::Instance().Initialize());
        Await(Upgrades().Initialize());
        // This order matches neither the groups nor the sort indexes, so the order the tests
        // expect can only come from sorting.
        Upgrades().SetUpgrades({&cursor, &late, &gambler, &early});
        ui::Canvas& canvas = ui::Canvas::Create("Shop");
        ui::Box& frame = ui::AddBox(canvas, "Frame");
        frame.Place(ui::kCenter, {}, {760.f, 900.f});
        View = &frame.Object().Add<UpgradesWindowView>();
        Window = std::make_unique<UpgradesWindowPresenter>(*View);
        Window->Listen(Window->OnWindowRefreshed, [this] { ++Refreshes; });
        Window->SetActivation(true);
    }

    static UpgradesManager& Upgrades() { return UpgradesManager::Instance(); }
    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static Money Gold() { return Wallet().GetCurrencyAmount(CoinType::Gold); }
    // Adds the difference, which is negative when the amount goes down: from 100000 to 10 it adds
    // -99990.
    static void SetGold(Money amount) { Wallet().AddCurrency(CoinType::Gold, amount - Gold()); }

    // Group titles, and the upgrade ids in their places, as the window holds them now.
    std::vector<std::string> Headers() const {
        std::vector<std::string> titles;
        for (const UpgradeGroupData& group : Window->Data().UpgradeGroupsData)
            titles.push_back(group.FoldoutData.Title);
        return titles;
    }
    std::vector<int> Places() const {
        std::vector<int> ids;
        for (const auto& button : Window->UpgradeButtonPresenters())
            ids.push_back(button->Data().DatabaseID);
        return ids;
    }
    // Places run on across the groups, so place 2 is the Gambler upgrade after the two Cherry
    // ones. The lookup is made anew at each call and throws when the place does not exist.
    UpgradeButtonPresenter& At(std::size_t place) const { return *Window->UpgradeButtonPresenters().at(place); }
    // Follows one upgrade wherever sorting has put it. It throws rather than returning null, so a
    // missing button ends the test there.
    UpgradeButtonPresenter& Button(int id) const {
        for (const auto& button : Window->UpgradeButtonPresenters())
            if (button->Data().DatabaseID == id)
                return *button;
        throw std::runtime_error("No button for that upgrade");
    }
    bool Shown(int id) const { return Button(id).View().Object().IsActiveSelf(); }
    // Sends the header's click instead of setting a state; the tests call it on a group that is
    // folded at that moment.
    void Unfold(std::size_t group) { Window->FoldoutButtonPresenters().at(group)->View().OnButtonClicked(); }

    // The stack belongs to the HUD and is shared, so entries put there by others are listed too.
    std::vector<std::string> StackKeys() const {
        std::vector<std::string> keys;
        for (const DescriptionFieldData& field : HudManager::Instance().Descriptions().Data().Descriptions)
            keys.push_back(field.FieldKey);
        return keys;
    }

    // These are declared before Window and so are destroyed after it.
    CursorUpgradeData cursor = Upgrade<CursorUpgradeData>(900, 1, 40);
    SlotMachineUpgradeData late = Upgrade<SlotMachineUpgradeData>(105, 5, 60);
    GamblerUpgradeData gambler = Upgrade<GamblerUpgradeData>(600, 1, 50);
    // With two levels at 1000 each, this is the upgrade the tests can max out in two purchases.
    SlotMachineUpgradeData early = Upgrade<SlotMachineUpgradeData>(102, 2, 1000, 2);
    // Owned by the frame's scene object; the presenter only refers to it.
    UpgradesWindowView* View;
    std::unique_ptr<UpgradesWindowPresenter> Window;
    int Refreshes = 0;
};

// The group outranks the sort index: Gambler and Cursor both have index 1, yet stand after
// Cherry's 2 and 5.
TEST_F(UpgradesWindowTest, GroupsInTypeOrderEachSortedWithMaxedOnesLast) {
    EXPECT_THAT(Headers(), ElementsAre("CherryMachine", "Gambler", "Cursor"));
    EXPECT_THAT(Places(), ElementsAre(102, 105, 600, 900));
    EXPECT_EQ(At(0).View().BuyButton()->Id(), "upgrade.102");
    EXPECT_EQ(Window->FoldoutButtonPresenters()[2]->View().HeaderButton()->Id(), "upgrade.group.Cursor");

    // The Cherry upgrade with sort index 2 is maxed: it goes after the one with 5.
    SetGold(5000);
    Unfold(0);
    // Both presses reach upgrade 102. At level 1 of 2 it keeps place 0, and only the second
    // purchase maxes it and sends it behind 105.
    At(0).OnClicked();
    At(0).OnClicked();
    EXPECT_THAT(Places(), ElementsAre(105, 102, 600, 900));
    EXPECT_EQ(At(0).View().BuyButton()->Id(), "upgrade.105");
    EXPECT_EQ(At(1).View().PriceText(), "MAXED");
    EXPECT_EQ(At(1).View().PriceColor(), ShopLook::Current().NotAffordable());
    EXPECT_TRUE(Shown(102));
    // The player's setting hides what is maxed, and only that.
    Upgrades().SetPreferenceForHidingMaxUpgrades(true);
    EXPECT_FALSE(Shown(102));
    EXPECT_TRUE(Shown(105));
}

TEST_F(UpgradesWindowTest, BuyingTheLastLevelMovesItAndTheStackThenDescribesWhatNowStandsAtThatPlace) {
    // Exactly the price of one level: an amount equal to the price is enough, and nothing is left
    // over.
    SetGold(1000);
    Unfold(0);
    At(0).OnClicked();
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Upgrades().GetLevelByDatabaseId(102), 1);
    EXPECT_EQ(At(0).View().StackText(), "1/2");
    EXPECT_THAT(StackKeys(), ElementsAre("Effect102"));

    SetGold(1000);
    // The press lands on 102, but once that is maxed place 0 holds 105, so the stack shows
    // "Effect105" although 105 was not bought.
    At(0).OnClicked();
    EXPECT_THAT(Places(), ElementsAre(105, 102, 600, 900));
    EXPECT_THAT(StackKeys(), ElementsAre("Effect105"));
}

TEST_F(UpgradesWindowTest, RefusesUnknownAndMaxedAsFullAndTheUnaffordableAsPoor) {
    // The views outlive this test's locals, so each callback holds its own share of the list.
    auto answers = std::make_shared<std::vector<std::string>>();
    auto listen = [answers](UpgradeButtonView& view) {
        view.Listen(view.OnMaxStackClick, [answers] { answers->push_back("max"); });
        view.Listen(view.OnInsufficientFundsClick, [answers] { answers->push_back("funds"); });
        view.Listen(view.OnSuccessfulPurchase, [answers] { answers->push_back("bought"); });
    };
    // Level 0 now needs item 8, which the player lacks, so the upgrade turns unknown. The trait is
    // changed directly in the data, hence the items event raised by hand to have it looked at
    // again.
    cursor.Traits.Read(DataNode::Parse(R"({"LevelBasedItemDependency": {"LevelToItemIdMap": {"0": 8}}})", "test",
                                       DataDialect::Content));
    ItemsManager::Instance().OnItemsDataChanged();
    ASSERT_TRUE(Button(900).Data().IsUnknown);

    // More than enough gold, so the "max" answer cannot come from a lack of funds. With 10 gold,
    // the second upgrade's price of 60 is out of reach.
    SetGold(100000);
    listen(Button(900).View());
    // The group is still folded; the click goes straight to the presenter and needs no visible
    // button.
    Button(900).OnClicked();
    SetGold(10);
    listen(Button(105).View());
    Button(105).OnClicked();
    EXPECT_THAT(*answers, ElementsAre("max", "funds"));
    EXPECT_EQ(Gold(), 10);
    EXPECT_EQ(Upgrades().GetLevelByDatabaseId(900), 0);
    EXPECT_EQ(Upgrades().GetLevelByDatabaseId(105), 0);
}

TEST_F(UpgradesWindowTest, GroupsStartFoldedAndFoldAgainWhenTheWindowIsLeftOrATutorialOpens) {
    EXPECT_FALSE(Shown(102));
    Unfold(0);
    EXPECT_TRUE(Shown(102));
    EXPECT_TRUE(Shown(105));
    EXPECT_FALSE(Shown(900));
    EXPECT_TRUE(Window->FoldoutButtonPresenters()[0]->View().IsExpanded());

    Window->SetActivation(false);
    Window->SetActivation(true);
    EXPECT_FALSE(Shown(102));

    Unfold(0);
    TutorialManager::Instance().OnTutorialPanelOpened();
    EXPECT_FALSE(Shown(102));
    // Hidden, a tutorial changes nothing.
    Unfold(0);
    View->Hide();
    TutorialManager::Instance().OnTutorialPanelOpened();
    EXPECT_FALSE(Button(102).Data().IsFolded);
}

TEST_F(UpgradesWindowTest, AGroupWhoseUpgradesAreAllLockedHidesItsHeaderUntilOneOpens) {
    // The reference is taken before the item arrives and read again after it, so the header's
    // presenter has to be updated in place, not replaced.
    FoldoutButtonPresenter& gamblers = *Window->FoldoutButtonPresenters()[1];
    EXPECT_TRUE(gamblers.Data().IsLocked);
    EXPECT_FALSE(gamblers.View().Object().IsActiveSelf());
    EXPECT_FALSE(Shown(600));

    ItemsManager::Instance().IncrementStackSizeForItem(77, 1);
    EXPECT_FALSE(gamblers.Data().IsLocked);
    EXPECT_TRUE(gamblers.View().Object().IsActiveSelf());
}

TEST_F(UpgradesWindowTest, PricesShowTheStruckFullPriceWhileDiscountedAndFollowOnlyTheirOwnCurrency) {
    // 15 percent off 1000 leaves 850, with the full price struck through on the second line. A
    // discount of 150 percent would give -500, and the price stops at 0 instead.
    Upgrades().SetDiscountForUpgrade(102, 15);
    EXPECT_EQ(Button(102).Data().Price, 850);
    EXPECT_THAT(Button(102).View().PriceText(), HasSubstr("850\n"));
    EXPECT_THAT(Button(102).View().PriceText(), HasSubstr("<s><sprite name=Gold_Icon> 1K</s>"));
    Upgrades().SetDiscountForUpgrade(102, 150);
    EXPECT_EQ(Button(102).Data().Price, 0);

    // With no gold, 105 at a price of 60 cannot be bought. Ten gold changes nothing about that, so
    // its button is not redrawn, while the window reports a refresh for each of the two wallet
    // changes. Only at 60 does the button's answer change, and it redraws once.
    SetGold(0);
    int redraws = 0;
    Button(105).Listen(Button(105).GetModel().OnDataChanged, [&] { ++redraws; });
    Refreshes = 0;
    Wallet().AddCurrency(CoinType::Poop, 1000);
    SetGold(10);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(Refreshes, 2);
    SetGold(60);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(Button(105).View().PriceColor(), ShopLook::Current().Affordable());
    EXPECT_TRUE(Window->HasOffer());
}

TEST_F(UpgradesWindowTest, TheInfoButtonPutsTheFieldsWithTheLevelsValueOnTheStackAndTakesThemOff) {
    DescriptionHubPresenter& hub = HudManager::Instance().Descriptions();
    // Something else is on the stack first: opening an upgrade's card replaces all of it, which
    // leaves one entry.
    hub.InsertDescriptionAt({"Elsewhere", {}, {}});
    Button(102).InfoButtonClicked();
    ASSERT_EQ(hub.Data().Descriptions.size(), 1u);
    const LocalizedEntryData& text = hub.Data().Descriptions[0].Description;
    EXPECT_EQ(text.EntryKey, "Upgrade.Cherry.Payout.Description");
    EXPECT_THAT(text.Args, testing::UnorderedElementsAre(Pair("kept", "yes"), Pair("value", "2"),
                                                         Pair("machine_name", "<sprite name=Cherry_TextIcon>")));
    // A copy: the catalogue's own entry is left as it was.
    EXPECT_EQ(early.DescriptionFields[0].Description.Args.size(), 1u);

    // Closing is narrower than opening: the second press takes off only the upgrade's own fields,
    // and the entry added in between stays.
    hub.InsertDescriptionAt({"Elsewhere", {}, {}});
    Button(102).InfoButtonClicked();
    EXPECT_THAT(StackKeys(), ElementsAre("Elsewhere"));
}

// The effect texts speak of the next level, which a maxed upgrade does not have: its card says it is maxed, and still
// goes at the second press.
TEST_F(UpgradesWindowTest, AMaxedUpgradesCardSaysItIsMaxedInsteadOfWhatTheNextLevelBrings) {
    DescriptionHubPresenter& hub = HudManager::Instance().Descriptions();
    // The upgrade has two levels: 1 still has a next one, 2 is the maximum, and 3, past the end,
    // reads the same as 2. The field key is the same in all three cases.
    const std::pair<int, std::string_view> levels[] = {
        {1, "Upgrade.Cherry.Payout.Description"}, {2, "Upgrade.Maxed.Description"}, {3, "Upgrade.Maxed.Description"}};
    for (const auto& [level, description] : levels) {
        SCOPED_TRACE(level);
        const std::vector<DescriptionFieldData> fields = UpgradeDescriptionFields(early, level);
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0].FieldKey, "Effect102");
        EXPECT_EQ(fields[0].Description.EntryKey, description);
        EXPECT_EQ(fields[0].Title.EntryKey, level >= 2 ? "Shop.Maxed" : "Upgrade.Field.Effect");
    }

    // Raises the level through the manager, without a purchase, from 0 to the maximum of 2.
    Upgrades().UpdateLevelByDatabaseId(102);
    Upgrades().UpdateLevelByDatabaseId(102);
    ASSERT_TRUE(Button(102).Data().IsMaxed());
    Button(102).InfoButtonClicked();
    ASSERT_EQ(hub.Data().Descriptions.size(), 1u);
    EXPECT_EQ(hub.Data().Descriptions[0].Title.EntryKey, "Shop.Maxed");
    EXPECT_EQ(hub.Data().Descriptions[0].Description.EntryKey, "Upgrade.Maxed.Description");
    Button(102).InfoButtonClicked();
    EXPECT_THAT(StackKeys(), testing::IsEmpty());
}

} // namespace
} // namespace velmora
