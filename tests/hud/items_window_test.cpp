/*
 * Checks the item shop from its price arithmetic up to the finished window. The first tests feed
 * the price functions figures worked out by hand. The window tests put four made-up items into the
 * item manager, build a view and presenter over them, press and hover the rows, then compare
 * wallet, stack counts, row text and description cards. There the catalogue has to be initialized
 * before the window is built; the last test reverses that order on purpose. A layout test draws
 * single rows in several languages and looks for text that overflows or collides.
 */
#include "core/localization/localization_manager.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/platform/window.hpp"
#include "engine/ui/build.hpp"
#include "hud/items/item_window.hpp"
#include "hud/items/shop_price.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/story/story_manager.hpp"
#include "hud/upgrades/upgrades_window.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The ids also stand as plain text further down: 10 in "item.10" and "About10", 11 in the locked
// item's DependentItemID and in "About11", 12 in "Locked12". Changing one here means changing
// those as well.
constexpr int kCheap = 10;
constexpr int kPricey = 11;
constexpr int kLocked = 12;
constexpr int kHidden = 13;

// ShopPrice drops the fraction, while StruckFullPrice divides the discounted price by the share
// that is left and rounds to the nearest. The struck figure can therefore miss the real full
// price: 7 at 50 percent sells for 3, and 3 / 0.5 gives 6.
TEST(ShopPrice, TakesTheDiscountOffAndWorksTheStruckPriceBackFromWhatIsLeft) {
    struct Case {
        Money full;
        int discount;
        Money price;
        Money struck;
    };
    for (const Case& test : {
             Case{1000, 25, 750, 1000},
             Case{1005, 30, 703, 1004}, // 703.5 rounds down; 703 / 0.7 = 1004.29
             Case{1000, 15, 850, 1000},
             Case{999, 15, 849, 999}, // 998.82 rounds up
             Case{7, 50, 3, 6},
             Case{5, 60, 2, 5}, // 2 / 0.4 = 5
             Case{4, 20, 3, 4}, // 3 / 0.8 = 3.75
             Case{10, 0, 10, 10},
             Case{10, -20, 10, 10},
         }) {
        // The last case pins down a negative discount: it counts as none, so 10 at -20 stays 10
        // instead of rising to 12.
        EXPECT_EQ(ShopPrice(test.full, test.discount), test.price) << test.full << " at " << test.discount;
        EXPECT_EQ(StruckFullPrice(test.price, test.discount), test.struck) << test.full << " at " << test.discount;
    }
    // Exactly half way: 2 / 0.8 = 2.5 and 6 / 0.8 = 7.5 go to the even neighbour.
    EXPECT_EQ(StruckFullPrice(2, 20), 2);
    EXPECT_EQ(StruckFullPrice(6, 20), 8);
    // No price is too large to work back.
    EXPECT_EQ(StruckFullPrice(kMaxMoney, 50), kMaxMoney);
    // The division comes first, so the doubled value stays in range and must come out exactly,
    // neither capped nor short of a few low digits.
    EXPECT_EQ(StruckFullPrice(kMaxMoney / 4, 50), kMaxMoney / 4 * 2);
}

TEST(ShopPrice, ADiscountOfAHundredPercentOrMoreIsFreeAndNeverPaysThePlayer) {
    for (const int discount : {100, 101, 150, 1000}) {
        // At 150 percent, 250 would work out as -125 without a floor at zero, and a purchase would
        // then add money to the wallet.
        EXPECT_EQ(ShopPrice(250, discount), 0) << discount;
        // Nothing to work back from, and no division by zero on the way.
        EXPECT_EQ(StruckFullPrice(0, discount), 0) << discount;
        EXPECT_THAT(PriceTagText(0, discount, CoinType::Gold), Not(HasSubstr("<s>"))) << discount;
    }
}

TEST(ShopPrice, TagsTheCurrencyAndStrikesTheFullPriceOnALineBelow) {
    EXPECT_EQ(PriceTagText(750, 0, CoinType::Gold), "<sprite name=Gold_Icon> 750");
    // The full price is not passed in. The tag gets 750 and 25 percent, works back 750 / 0.75 =
    // 1000 and shows that as 1K.
    const std::string discounted = PriceTagText(750, 25, CoinType::Poop);
    EXPECT_THAT(discounted, testing::StartsWith("<sprite name=Poop_Icon> 750\n<size="));
    EXPECT_THAT(discounted, HasSubstr("<color=disabled><s><sprite name=Poop_Icon> 1K</s></color></size>"));
}

// Builds an item whose prices are keyed by level from zero, so {100, 200} charges 100 for the
// first one and 200 for the second. The list may be shorter than maxStack, as for kPricey with two
// prices and a stack of four; the tests buy only at listed prices.
ItemDefinition Item(int id, int sortIndex, std::vector<Money> prices, int maxStack) {
    ItemDefinition item;
    item.DatabaseID = id;
    item.SortIndex = sortIndex;
    item.ItemName = "Item.Cherry.Name";
    item.StoreIcon = "items/cherry";
    item.TemplateReference = "Test.ShopItem";
    item.MaxStackSize = maxStack;
    for (int level = 0; level < static_cast<int>(prices.size()); ++level)
        item.OverriddenPrices.push_back({level, prices[static_cast<std::size_t>(level)]});
    // Two entries for the unlocked state and one for the locked state, each with the id in its
    // key, let a test tell from the keys alone which row filled the description stack and in which
    // state.
    item.DescriptionsWhenUnlocked = {
        {fmt::format("About{}", id), {"Hud.Window.Items", {}}, {"Hud.LastMachine.Detail", {}}},
        {fmt::format("More{}", id), {"Hud.Window.Items", {}}, {"Hud.LastMachine.Detail", {}}}};
    item.DescriptionsWhenLocked = {
        {fmt::format("Locked{}", id), {"Hud.Window.Items", {}}, {"Hud.LastMachine.Detail", {}}}};
    return item;
}

// A window over a small catalogue: a cheap item of two, a pricey one, one that needs the pricey one, and one hidden.
class ItemWindowTest : public GameTest {
protected:
    ItemWindowTest() {
        Assets::Current().RegisterTemplate(
            "Test.ShopItem", [](SceneObject& parent) -> SceneObject& { return parent.AddChild("ShopItem"); });
        ItemDefinition locked = Item(kLocked, 2, {50}, 5);
        locked.Traits.Read(
            DataNode::Parse(R"({"ItemDependencyItemTrait": {"DependentItemID": 11}})", "test", DataDialect::Content));
        ItemDefinition hidden = Item(kHidden, 3, {50}, 5);
        hidden.Traits.Read(
            DataNode::Parse(R"({"PrestigeBasedUnlockableItemTrait": {}})", "test", DataDialect::Content));
        // Listed out of order: the window sorts by SortIndex.
        Items().SetDefinitions({Item(kPricey, 1, {1000, 1005}, 4), hidden, Item(kCheap, 0, {100, 200}, 2), locked});
        // Awaited before the window exists, so that the rows are already there when a test body
        // begins, without a Step in between.
        Await(Items().Initialize());
        ui::Canvas& canvas = ui::Canvas::Create("Shop");
        ui::Box& frame = ui::AddBox(canvas, "Frame");
        frame.Place(ui::kCenter, {}, {760.f, 900.f});
        View = &frame.Object().Add<ItemWindowView>();
        Window = std::make_unique<ItemWindowPresenter>(*View);
        // Subscribed after the presenter is built, so nothing it reports during its own
        // construction is counted.
        Window->Listen(Window->OnWindowRefreshed, [this] { ++Refreshes; });
    }

    static ItemsManager& Items() { return ItemsManager::Instance(); }
    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static Money Gold() { return Wallet().GetCurrencyAmount(CoinType::Gold); }
    // Adds the difference, which is negative on the way down, so each call is one balance change
    // made through AddCurrency, the same path a real gain takes.
    static void SetGold(Money amount) { Wallet().AddCurrency(CoinType::Gold, amount - Gold()); }

    // Finds the row's position in the sorted data, which is also its position among the
    // presenters. For an id that is not listed this is the size of the list, and at() in Row
    // throws as long as there are no more presenters than rows.
    std::size_t Place(int id) const {
        const auto& rows = Window->Data().ItemButtons;
        return static_cast<std::size_t>(std::ranges::find(rows, id, &ItemButtonData::DatabaseID) - rows.begin());
    }
    ItemButtonPresenter& Row(int id) const { return *Window->ItemButtonPresenters().at(Place(id)); }
    ItemButtonView& RowView(int id) const { return Row(id).View(); }

    // The answers of a row to presses, in order.
    std::vector<std::string> Answers(int id) {
        // Starts a new log for each call. The listeners share ownership of the log they were made
        // with, so older ones on the same row go on writing to their own log and do not disturb
        // the new one. Nothing has been pressed yet when this returns; the answers are read
        // through Heard.
        auto answers = std::make_shared<std::vector<std::string>>();
        ItemButtonView& view = RowView(id);
        view.Listen(view.OnLockedClick, [answers] { answers->push_back("locked"); });
        view.Listen(view.OnInsufficientFundsClick, [answers] { answers->push_back("funds"); });
        view.Listen(view.OnMaxStackClick, [answers] { answers->push_back("max"); });
        view.Listen(view.OnSuccessfulPurchase, [answers] { answers->push_back("bought"); });
        _answers = answers;
        return {};
    }
    // Needs an earlier call to Answers, because the pointer is null until then.
    const std::vector<std::string>& Heard() const { return *_answers; }

    // Reads from the front, which is the top of the stack: a card inserted later comes out
    // earlier.
    std::vector<std::string> StackKeys() const {
        std::vector<std::string> keys;
        for (const DescriptionFieldData& field : HudManager::Instance().Descriptions().Data().Descriptions)
            keys.push_back(field.FieldKey);
        return keys;
    }

    ItemWindowView* View;
    std::unique_ptr<ItemWindowPresenter> Window;
    int Refreshes = 0;

private:
    std::shared_ptr<std::vector<std::string>> _answers;
};

TEST_F(ItemWindowTest, ListsTheCatalogueInSortOrderWithPricesCountsLocksAndVisibility) {
    const auto& rows = Window->Data().ItemButtons;
    ASSERT_EQ(rows.size(), 4u);
    std::vector<int> ids;
    for (const ItemButtonData& row : rows)
        ids.push_back(row.DatabaseID);
    EXPECT_THAT(ids, ElementsAre(kCheap, kPricey, kLocked, kHidden));

    EXPECT_EQ(rows[0].Price, 100);
    EXPECT_EQ(rows[1].Price, 1000);
    EXPECT_TRUE(rows[2].IsLocked);
    // A hidden item keeps its data row and its presenter, and only its object is inactive. That
    // keeps positions in the two lists matching.
    EXPECT_FALSE(rows[3].IsVisible);
    EXPECT_EQ(RowView(kCheap).StackText(), "0/2");
    EXPECT_EQ(RowView(kCheap).PriceText(), "<sprite name=Gold_Icon> 100");
    EXPECT_TRUE(RowView(kCheap).Object().IsActiveSelf());
    EXPECT_FALSE(RowView(kHidden).Object().IsActiveSelf());
    ASSERT_NE(RowView(kCheap).BuyButton(), nullptr);
    EXPECT_EQ(RowView(kCheap).BuyButton()->Id(), "item.10");
}

TEST_F(ItemWindowTest, ABuyPaysSpawnsOneAndRedrawsTheRowWithTheNextPrice) {
    SetGold(150);
    Answers(kCheap);
    Row(kCheap).OnClicked();
    EXPECT_THAT(Heard(), ElementsAre("bought"));
    // 150 - 100 leaves 50, below the second price of 200, so the redrawn row has to turn
    // unaffordable.
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(Items().GetCurrentStackSizeForItem(kCheap), 1);
    EXPECT_EQ(Items().Object().Children().size(), 1u);
    EXPECT_EQ(RowView(kCheap).StackText(), "1/2");
    EXPECT_EQ(RowView(kCheap).PriceText(), "<sprite name=Gold_Icon> 200");
    EXPECT_FALSE(Row(kCheap).Data().IsAffordable);

    // A buy that leaves exactly the next price keeps the row affordable.
    SetGold(2005);
    Answers(kPricey);
    Row(kPricey).OnClicked();
    EXPECT_THAT(Heard(), ElementsAre("bought"));
    // 2005 - 1000 = 1005, exactly the second price. The row must compare the new balance with the
    // new price, and equality counts as affordable.
    EXPECT_EQ(Gold(), 1005);
    EXPECT_EQ(Row(kPricey).Data().Price, 1005);
    EXPECT_TRUE(Row(kPricey).Data().IsAffordable);
    EXPECT_EQ(RowView(kPricey).PriceColor(), ShopLook::Current().Affordable());
}

TEST_F(ItemWindowTest, RefusesAtTheMaximumThenWithoutTheMoneyThenWhileLockedAndChangesNothing) {
    struct Case {
        int id;
        Money gold;
        const char* answer;
    };
    // The full item first: it is refused as full even with the money.
    SetGold(300);
    // 300 pays for both, 100 and then 200, which brings the row to 2/2 and the gold back to zero.
    Row(kCheap).OnClicked();
    Row(kCheap).OnClicked();
    // The locked item costs 50. With 10 gold it is both locked and too dear and answers "funds",
    // so the money is checked before the lock; only with enough gold does the lock answer.
    for (const Case& test : {Case{kCheap, 100000, "max"}, Case{kPricey, 999, "funds"}, Case{kLocked, 10, "funds"},
                             Case{kLocked, 100000, "locked"}}) {
        SetGold(test.gold);
        const int stack = Items().GetCurrentStackSizeForItem(test.id);
        // The locked item comes up twice. A new log for each pass keeps its first answer out of
        // the second comparison.
        Answers(test.id);
        Row(test.id).OnClicked();
        EXPECT_THAT(Heard(), ElementsAre(test.answer)) << test.id << " with " << test.gold;
        EXPECT_EQ(Gold(), test.gold) << test.id;
        EXPECT_EQ(Items().GetCurrentStackSizeForItem(test.id), stack) << test.id;
    }
    EXPECT_EQ(RowView(kCheap).PriceText(), "MAXED");
    EXPECT_EQ(RowView(kCheap).PriceColor(), ShopLook::Current().NotAffordable());
}

TEST_F(ItemWindowTest, ADiscountStrikesTheFullPriceAndOneOfAHundredPercentOrMoreMakesItFreeNotPaid) {
    // 1000 less 30 percent is 700, and 700 / 0.7 leads back to 1000, struck as 1K. Setting the
    // discount updates the row by itself, without a refresh call.
    Items().SetItemDiscount(kPricey, 30);
    EXPECT_EQ(Row(kPricey).Data().Price, 700);
    EXPECT_THAT(RowView(kPricey).PriceText(), HasSubstr("<s><sprite name=Gold_Icon> 1K</s>"));

    for (const int discount : {100, 150}) {
        Items().SetItemDiscount(kCheap, discount);
        EXPECT_EQ(Row(kCheap).Data().Price, 0) << discount;
        EXPECT_THAT(RowView(kCheap).PriceText(), Not(HasSubstr("<s>"))) << discount;
    }
    // Free with empty pockets, and the wallet stays where it was.
    SetGold(0);
    Answers(kCheap);
    // The discount is still 150 from the last pass of the loop. Unclamped, the price of 100 would
    // become -50 and this press would lift the wallet to 50.
    Row(kCheap).OnClicked();
    EXPECT_THAT(Heard(), ElementsAre("bought"));
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Items().GetCurrentStackSizeForItem(kCheap), 1);
}

TEST_F(ItemWindowTest, ABalanceChangeRedrawsOnlyTheRowsWhoseAffordabilityFlipsAndAlwaysReports) {
    // Done before the counters are attached, so that moving to the starting balance is not
    // counted.
    SetGold(0);
    int cheapRedraws = 0;
    int priceyRedraws = 0;
    Row(kCheap).Listen(Row(kCheap).GetModel().OnDataChanged, [&] { ++cheapRedraws; });
    Row(kPricey).Listen(Row(kPricey).GetModel().OnDataChanged, [&] { ++priceyRedraws; });
    const Color poor = RowView(kCheap).PriceColor();

    Refreshes = 0;
    // 500 crosses the cheap item's 100 but not the pricey one's 1000, so only one row flips.
    SetGold(500);
    EXPECT_EQ(cheapRedraws, 1);
    EXPECT_EQ(priceyRedraws, 0);
    EXPECT_TRUE(Row(kCheap).Data().IsAffordable);
    EXPECT_EQ(RowView(kCheap).PriceColor(), ShopLook::Current().Affordable());
    EXPECT_NE(poor, ShopLook::Current().Affordable());
    EXPECT_TRUE(Window->HasOffer());

    SetGold(600);
    // A change in the other currency is reported as well. The balances of 500 and 600 and this one
    // make three refreshes, though only the first of them redraws a row.
    Wallet().AddCurrency(CoinType::Poop, 5000);
    EXPECT_EQ(cheapRedraws, 1);
    EXPECT_EQ(priceyRedraws, 0);
    EXPECT_EQ(Refreshes, 3);

    SetGold(0);
    EXPECT_FALSE(Window->HasOffer());
    // Exactly the price is an offer.
    SetGold(100);
    EXPECT_TRUE(Row(kCheap).Data().IsAffordable);
    EXPECT_TRUE(Window->HasOffer());
}

TEST_F(ItemWindowTest, HoverReplacesTheStackAndTheInfoButtonTogglesTheRowsEntries) {
    DescriptionHubPresenter& hub = HudManager::Instance().Descriptions();
    // This card belongs to no row. It shows whether an action clears the whole stack or only the
    // row's own entries.
    hub.InsertDescriptionAt({"Elsewhere", {}, {}});
    Row(kCheap).OnHovered();
    // Each goes on top in turn: the last one ends highest.
    EXPECT_THAT(StackKeys(), ElementsAre("More10", "About10"));
    // The item is locked, so the hover picks its locked entry, and the cards of the row hovered
    // before are gone.
    Row(kLocked).OnHovered();
    EXPECT_THAT(StackKeys(), ElementsAre("Locked12"));

    hub.InsertDescriptionAt({"Elsewhere", {}, {}});
    Row(kPricey).InfoButtonClicked();
    EXPECT_THAT(StackKeys(), ElementsAre("More11", "About11"));
    hub.InsertDescriptionAt({"Elsewhere", {}, {}});
    // The first press replaced the whole stack, but the second takes away only the row's own keys,
    // so a card added between the two presses survives.
    Row(kPricey).InfoButtonClicked();
    EXPECT_THAT(StackKeys(), ElementsAre("Elsewhere"));
}

TEST_F(ItemWindowTest, ReachingTheMaximumOrClosingTheWindowTakesTheRowsEntriesAway) {
    SetGold(1000);
    Row(kCheap).InfoButtonClicked();
    // The first buy leaves the row at 1/2 and its cards stay up. The next one reaches 2/2, and
    // that is what removes them.
    Row(kCheap).OnClicked();
    EXPECT_THAT(StackKeys(), ElementsAre("More10", "About10"));
    Row(kCheap).OnClicked();
    EXPECT_THAT(StackKeys(), ElementsAre());

    Row(kPricey).InfoButtonClicked();
    ASSERT_TRUE(Row(kPricey).IsInfoShown());
    // Closing has to reset the toggle along with the cards; otherwise the next press would only
    // switch off something no longer shown.
    Window->SetActivation(false);
    EXPECT_THAT(StackKeys(), ElementsAre());
    EXPECT_FALSE(Row(kPricey).IsInfoShown());
    EXPECT_FALSE(View->IsActive());
    Window->SetActivation(true);
    EXPECT_TRUE(View->Object().IsActiveSelf());
}

TEST_F(ItemWindowTest, OwningTheItemItDependsOnUnlocksARowAndRebuildsKeepThePresentersOfEachPlace) {
    const ItemButtonPresenter* first = &Row(kCheap);
    SetGold(1000);
    Row(kPricey).OnClicked();
    EXPECT_FALSE(Row(kLocked).Data().IsLocked);
    // Compares addresses: after the rebuild that a purchase causes, the same presenter still
    // serves the same place, so references and listeners taken earlier stay valid.
    EXPECT_EQ(&Row(kCheap), first);
    EXPECT_EQ(Window->ItemButtonPresenters().size(), 4u);
}

TEST_F(ItemWindowTest, TheEndGameButtonShowsOnceTheStoryHasOpenedTheMachineWhenTheWindowOpens) {
    EXPECT_FALSE(View->EndgameMachineButton().Object().IsActiveSelf());
    StoryManager::Instance().SetEndGameMachineActive(true);
    EXPECT_FALSE(View->EndgameMachineButton().Object().IsActiveSelf());
    // The story flag is read when the window is activated, not when the flag changes. Activating
    // again is enough, even without closing first.
    Window->SetActivation(true);
    EXPECT_TRUE(View->EndgameMachineButton().Object().IsActiveSelf());
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// Adds no set-up of its own, so that the test decides when each manager starts.
class ShopStartTest : public GameTest {};

// A row as wide as the shop's list gives it, in the languages whose words are longest.
class ShopRowTest : public GameTest {
protected:
    ShopRowTest() {
        Window::Current().Resize({1024, 768});
        ui::Canvas& canvas = ui::Canvas::Create("Shop");
        Holder = &ui::AddBox(canvas, "Holder");
        // The width is fixed, while the height comes from the shop's look, so the test follows a
        // change of row height.
        Holder->Place(ui::kCenter, {}, {805.f, ShopLook::Current().RowHeight});
    }

    ui::Box* Holder;
};

// The price keeps to its column: a figure with its coin stays on one line, a long word such as an owned booster's
// takes two, a long name shrinks and a long line under it takes a second line, and none of them runs into the
// others or into the info button.
TEST_F(ShopRowTest, EveryTextKeepsToItsPlaceInTheRow) {
    // A case with words shows them in the price column and ignores its price; a case with empty
    // words shows the price. The last field is the number of lines that column should take.
    const struct {
        std::string_view locale;
        std::string name;
        LocalizedEntryData detail;
        std::string words;
        Money price;
        int priceLines;
    } cases[] = {
        {"ru", "FrenzyTitle", {"PoopShop_Booster_Owned", {}}, "PoopShop_AlreadyOwned", 0, 2},
        {"az", "FrenzyTitle", {"PoopShop_Booster_Owned", {}}, "PoopShop_AlreadyOwned", 0, 2},
        {"de", "Item.Cherry.Name", {"Shop.Owned", {{"owned", "10"}, {"max", "10"}}}, "Shop.Maxed", 0, 1},
        {"uk", "Upgrade.Cherry.Luck", {"Shop.Level", {{"level", "10"}, {"max", "10"}}}, "Shop.Maxed", 0, 1},
        {"ru", "Upgrade.Bell.Luck", {"Shop.Level", {{"level", "10"}, {"max", "10"}}}, "Shop.Maxed", 0, 1},
        {"id", "PoopItem_AirFreshener", {"Shop.Owned", {{"owned", "5"}, {"max", "5"}}}, "PoopShop_AlreadyOwned", 0, 2},
        {"nl", "Skill_SpinAllName", {"Skill_NeedsMachines", {{"value", "15"}}}, "", 999'990'000'000'000, 1},
        {"pt-PT", "Skill_SpinAllName", {"PoopShop_Booster_Unlock", {}}, "", 123'450'000, 1},
    };
    for (const auto& [locale, name, detail, words, price, priceLines] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", locale, name));
        // Set before the row is built, so that each row is laid out in the language of its own
        // case.
        LocalizationManager::Instance().SetLocale(std::string(locale));
        ShopRow row;
        row.Build(Holder->Object(), "test.row");
        row.Name->SetKey(name);
        row.Detail->SetEntry(detail);
        if (words.empty())
            row.ShowPrice(StringsUtility::FormatCurrency(price, CurrencyTag(CoinType::Poop)), true);
        else
            row.ShowWords(words, ShopLook::Current().NotAffordable());
        Step(2);

        // Counts the lines as drawn, after wrapping, rather than line breaks in the text.
        EXPECT_EQ(row.Price->Ink().Lines.size(), static_cast<std::size_t>(priceLines)) << row.Price->Text();
        for (const Ui::Overflow& overflow : Ui::Current().OverflowingLabels())
            ADD_FAILURE() << overflow.Text << " is laid out past its box";
        for (const Ui::Overlap& overlap : Ui::Current().Overlaps())
            ADD_FAILURE() << overlap.First.What << (overlap.Leaves ? " leaves " : " runs into ") << overlap.Second.What;
        // The rows share one holder, so the old one has to be gone before the next is built, or
        // the two could be reported as overlapping.
        row.Root->Destroy();
        Step();
    }
}

TEST_F(ShopStartTest, WindowsBuiltBeforeTheirManagersHaveStartedFillOnceTheyHave) {
    ui::Canvas& canvas = ui::Canvas::Create("Shop");
    ui::Box& frame = ui::AddBox(canvas, "Frame");
    frame.Place(ui::kCenter, {}, {760.f, 900.f});
    ItemWindowPresenter items(frame.Object().AddChild("Items"));
    UpgradesWindowPresenter upgrades(frame.Object().AddChild("Upgrades"));
    int refreshes = 0;
    items.Listen(items.OnWindowRefreshed, [&refreshes] { ++refreshes; });
    upgrades.Listen(upgrades.OnWindowRefreshed, [&refreshes] { ++refreshes; });
    // Several steps without a manager must leave both windows empty and silent: no refresh may be
    // reported for a list that cannot be filled yet.
    Step(3);
    EXPECT_TRUE(items.Data().ItemButtons.empty());
    EXPECT_TRUE(upgrades.Data().UpgradeGroupsData.empty());
    EXPECT_EQ(refreshes, 0);

    Await(ItemsManager::Instance().Initialize());
    Step(2);
    EXPECT_EQ(items.Data().ItemButtons.size(), ItemsManager::Instance().ItemDefinitions().size());
    EXPECT_TRUE(upgrades.Data().UpgradeGroupsData.empty());
    // Each manager fills only its own window, and each start gives exactly one refresh: one after
    // the items, two after the upgrades.
    EXPECT_EQ(refreshes, 1);

    Await(UpgradesManager::Instance().Initialize());
    Step(2);
    EXPECT_FALSE(upgrades.Data().UpgradeGroupsData.empty());
    EXPECT_EQ(refreshes, 2);
}

} // namespace
} // namespace velmora
